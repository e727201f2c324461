#include "GridPointer.h"
#include "GridWindowProbe.h"
#include "ManagedDesktopTest.h"
#include "PreparedHome.h"
#include "QbRunner.h"
#include "library/support/LocalActionServer.h"
#include "shell/introduction/SplashScreenWindow.h"
#include "support/QuillbinProcess.h"
#include "support/ScreenCapture.h"
#include "support/WaitFor.h"
#include "support/WindowGeometry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <gtest/gtest.h>

namespace {

const QSize kScreen(1024, 600);
const QString kIntroduction = QStringLiteral("^Welcome to Quillbin$");
const QString kEditUploadTitle = QStringLiteral("^Edit Long Upload - Long$");

// A user's action whose description runs to 45 lines, with the server login pane of an upload.
QByteArray longAction()
{
    QStringList lines;
    for (int line = 1; line <= 45; ++line)
        lines.append(QStringLiteral("Line %1 of what this action does.").arg(line));
    return "# Quillbin Action Info\n"
           "# Name: Long Upload\n"
           "# Description: "
        + lines.join("\\n").toUtf8()
        + "\n"
          "# Handles: Files\n"
          "# Events: Dragged\n"
          "# Creator: Quillbin tests\n"
          "# URL: https://velmora.com/quillbin\n"
          "# OptionsNIB: ExtendedLogin\n"
          "\n"
          "def dragged\n"
          "  Quillbin.text('uploaded')\n"
          "end\n";
}

struct SmallScreenScaleCase
{
    const char* name;
    const char* scaleFactor;
    // Whether the long action's edit window is larger than the screen's free area at this scale, in
    // height and in width: it then takes the whole of it, and scrolls.
    bool longActionOverflows;
    // Whether the Develop Action window's fields are taller than the screen's free area.
    bool developActionOverflows;
};

// How far from the screen's edges a window that takes the whole free area stands at most: openbox
// keeps its frame on whole points of the application's scale.
constexpr int kEdgeSlack = 4;
// Narrower than any style's vertical scroll bar, in points.
constexpr int kNarrowestScrollBar = 8;

// The real application on a small laptop's 1024 x 600 screen managed by openbox, at the scale a
// user gives it with QT_SCALE_FACTOR (2 makes it 512 x 300 points): every window keeps its title
// bar and its buttons on the screen, and what does not fit scrolls.
class SmallScreenTest : public ManagedDesktopTest
{
protected:
    SmallScreenTest()
        : ManagedDesktopTest(kScreen)
    {
    }

    void startAt(const char* scaleFactor)
    {
        m_application.setEnvironmentVariable("QT_SCALE_FACTOR", scaleFactor);
        ASSERT_NO_FATAL_FAILURE(startOnDisplay());
    }

    // A grid with the long action, which logs in to a server with a password the keyring lacks.
    void prepareLongAction()
    {
        ASSERT_TRUE(PreparedHome::writeGrid(m_home, {{"Long", "Long Upload", {{"server", "h"}, {"username", "ann"}}}}));
        ASSERT_TRUE(QDir().mkpath(m_home.supportFolder() + "/Actions"));
        QFile action(m_home.supportFolder() + "/Actions/Long Upload.quillbin");
        ASSERT_TRUE(action.open(QIODevice::WriteOnly));
        action.write(longAction());
        action.close();
        ASSERT_TRUE(startKeyring());
    }

    // A run of the action without its password opens its edit window; its frame once it has settled.
    QRect openEditWindow()
    {
        QTemporaryDir files;
        QFile dropped(files.filePath("report.txt"));
        if (!dropped.open(QIODevice::WriteOnly))
            return {};
        dropped.close();
        runQb({"run", "Long", "dragged", "report.txt"}, m_bus.address(), files.path());
        return settledFrame(kEditUploadTitle);
    }

    // The window's frame, title bar and borders included, once it has stopped moving.
    QRect settledFrame(const QString& titlePattern) const
    {
        return settledGeometry([&] { return framedWindowGeometry(m_display, titlePattern); });
    }

    // The slide the introduction last showed, counted from 1; 0 before it showed one.
    int introductionSlide()
    {
        static const QRegularExpression shown("Introduction slide (\\d+) of");
        int slide = 0;
        QRegularExpressionMatchIterator match = shown.globalMatch(m_application.log());
        while (match.hasNext())
            slide = match.next().captured(1).toInt();
        return slide;
    }

    // A window larger than the screen's free area in that direction takes all of it, whatever room it
    // left for a frame before the window manager drew the real one.
    void expectFills(const QRect& frame, Qt::Orientations directions)
    {
        if (directions.testFlag(Qt::Vertical))
            EXPECT_GE(frame.bottom(), kScreen.height() - 1 - kEdgeSlack) << describeGeometry(frame);
        if (directions.testFlag(Qt::Horizontal))
            EXPECT_GE(frame.width(), kScreen.width() - kEdgeSlack) << describeGeometry(frame);
    }

    void expectOnScreen(const QRect& frame, const QString& picture)
    {
        EXPECT_FALSE(frame.isEmpty()) << m_application.log().toStdString();
        EXPECT_TRUE(QRect(QPoint(0, 0), kScreen).contains(frame)) << describeGeometry(frame);
        ScreenCapture::keep(ScreenCapture::grab(m_display.name()), picture);
    }
};

class SmallScreenScaleTest : public SmallScreenTest, public ::testing::WithParamInterface<SmallScreenScaleCase>
{
protected:
    int scale() const { return QString::fromLatin1(GetParam().scaleFactor).toInt(); }

    // The grid, opened under the pointer, with the keyboard: keys pressed now go to it.
    QRect openFocusedGrid()
    {
        const QRect grid = GridPointer::openGrid(m_display, m_bus.address(), {500, 40});
        EXPECT_FALSE(grid.isEmpty()) << m_application.log().toStdString();
        EXPECT_TRUE(waitFor([&] { return m_display.activeWindowName() == "GridWindow"; }))
            << m_display.activeWindowName().toStdString();
        return grid;
    }

    // Starts qb with the arguments in a folder of files without waiting for it: a run that asks the
    // user something ends only once answered.
    void startQb(const QStringList& arguments)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DBUS_SESSION_BUS_ADDRESS", m_bus.address());
        m_qb.setProcessEnvironment(environment);
        m_qb.setWorkingDirectory(m_files.path());
        m_qb.start(QStringLiteral(QUILLBIN_BIN_DIR "/qb"), arguments);
        ASSERT_TRUE(m_qb.waitForStarted());
    }

    void TearDown() override
    {
        m_display.run("xdotool", {"keyup", "alt"});
        SmallScreenTest::TearDown();
    }

    bool menuShown() const
    {
        const QList<QRect> windows = windowGeometriesOfClass(m_display, "^Quillbin$");
        return std::any_of(windows.begin(), windows.end(), [&](const QRect& window) {
            return window.width() == GridPointer::kAddActionMenuWidth * scale();
        });
    }

    QTemporaryDir m_files;
    QProcess m_qb;
    // Lives until the application has stopped: a download cut off before would be logged as failed.
    LocalActionServer m_actionServer;

    QString picture(const QString& window) const
    {
        return QStringLiteral("small-screen-%1-%2").arg(window, QString::fromLatin1(GetParam().name).toLower());
    }
};

// A new user's first launch opens the introduction.
TEST_P(SmallScreenScaleTest, TheIntroductionKeepsItsTitleBarAndArrowsOnTheScreen)
{
    ASSERT_NO_FATAL_FAILURE(assertDesktopRunning());
    ASSERT_NO_FATAL_FAILURE(startAt(GetParam().scaleFactor));
    const QRect frame = settledFrame(kIntroduction);
    expectOnScreen(frame, picture("introduction"));
    // Its slide is 628 high.
    expectFills(frame, Qt::Vertical);
    // On a screen wide enough for its 720-point slide, there is room beside the slide for the scroll
    // bar: it scrolls only up and down.
    if (SplashScreenWindow::kWidth * scale() + 2 * kEdgeSlack < kScreen.width())
        EXPECT_GE(frame.width(), (SplashScreenWindow::kWidth + kNarrowestScrollBar) * scale())
            << describeGeometry(frame);
}

TEST_P(SmallScreenScaleTest, TheSettingsKeepTheirTitleBarOnTheScreen)
{
    ASSERT_NO_FATAL_FAILURE(assertDesktopRunning());
    ASSERT_TRUE(PreparedHome::writeGrid(m_home, {{"Template", "Custom Action Ruby Template"}}));
    ASSERT_NO_FATAL_FAILURE(startAt(GetParam().scaleFactor));
    const QRect grid = GridPointer::openGrid(m_display, m_bus.address(), {500, 40});
    ASSERT_FALSE(grid.isEmpty()) << m_application.log().toStdString();
    ASSERT_TRUE(m_display.movePointer(grid.center()));
    ASSERT_TRUE(m_display.pressKey("ctrl+comma"));
    expectOnScreen(settledFrame("^General$"), picture("settings"));
}

TEST_P(SmallScreenScaleTest, AnActionWithALongDescriptionKeepsItsButtonsOnTheScreen)
{
    ASSERT_NO_FATAL_FAILURE(assertDesktopRunning());
    ASSERT_NO_FATAL_FAILURE(prepareLongAction());
    ASSERT_NO_FATAL_FAILURE(startAt(GetParam().scaleFactor));
    const QRect frame = openEditWindow();
    expectOnScreen(frame, picture("long-description"));
    if (GetParam().longActionOverflows)
        expectFills(frame, Qt::Vertical | Qt::Horizontal);
}

TEST_P(SmallScreenScaleTest, TheActionConsoleKeepsItsTitleBarAndButtonsOnTheScreen)
{
    ASSERT_NO_FATAL_FAILURE(assertDesktopRunning());
    ASSERT_NO_FATAL_FAILURE(startAt(GetParam().scaleFactor));
    ASSERT_FALSE(openFocusedGrid().isEmpty());
    ASSERT_TRUE(m_display.pressKey("ctrl+shift+d"));
    expectOnScreen(settledFrame("^Action Console$"), picture("action-console"));
}

// A drop on a Rename & Move Files item asks for the file's new name first.
TEST_P(SmallScreenScaleTest, TheRenameWindowKeepsItsTitleBarAndButtonsOnTheScreen)
{
    ASSERT_NO_FATAL_FAILURE(assertDesktopRunning());
    ASSERT_TRUE(
        PreparedHome::writeGrid(m_home, {{"Renamer", "Rename & Move Files", {{"path", m_files.filePath("out")}}}}));
    ASSERT_TRUE(QDir(m_files.path()).mkpath("out"));
    QFile dropped(m_files.filePath("report.txt"));
    ASSERT_TRUE(dropped.open(QIODevice::WriteOnly));
    dropped.close();
    ASSERT_NO_FATAL_FAILURE(startAt(GetParam().scaleFactor));
    ASSERT_NO_FATAL_FAILURE(startQb({"run", "Renamer", "dragged", "report.txt"}));
    expectOnScreen(settledFrame("^Rename and Move File$"), picture("rename"));
}

// "Develop Action..." of the add-action menu, chosen with the keys while Alt is held.
TEST_P(SmallScreenScaleTest, TheDevelopActionWindowKeepsItsTitleBarAndButtonsOnTheScreen)
{
    ASSERT_NO_FATAL_FAILURE(assertDesktopRunning());
    ASSERT_NO_FATAL_FAILURE(startAt(GetParam().scaleFactor));
    const QRect grid = openFocusedGrid();
    ASSERT_FALSE(grid.isEmpty());
    ASSERT_TRUE(m_display.click(grid.topLeft() + GridPointer::kPlusButton * scale()));
    ASSERT_TRUE(waitFor([&] { return menuShown(); })) << m_application.log().toStdString();
    ASSERT_FALSE(m_display.run("xdotool", {"keydown", "alt"}).isNull());
    // Up goes to the last row, "Get More Actions...", and on to the one above it.
    ASSERT_TRUE(m_display.pressKey("Up"));
    ASSERT_TRUE(m_display.pressKey("Up"));
    ASSERT_TRUE(m_display.pressKey("Return"));
    ASSERT_FALSE(m_display.run("xdotool", {"keyup", "alt"}).isNull());
    const QRect frame = settledFrame("^Develop Action$");
    expectOnScreen(frame, picture("develop-action"));
    if (GetParam().developActionOverflows)
        expectFills(frame, Qt::Vertical);
}

// An add-on action's link opened on the desktop downloads the action once the user agrees; the
// server stalls, so the download's progress stays up.
TEST_P(SmallScreenScaleTest, TheDownloadProgressKeepsItsTitleBarAndButtonOnTheScreen)
{
    ASSERT_NO_FATAL_FAILURE(assertDesktopRunning());
    LocalActionServer& server = m_actionServer;
    server.addBundle("Foo", {"Version: 1.0"});
    QString error;
    ASSERT_TRUE(server.build(&error)) << error.toStdString();
    ASSERT_TRUE(server.makeCurrent());
    server.setOverride([](const QString& path) -> std::optional<LocalHttpServer::Answer> {
        if (!path.endsWith("/Foo.qbbundle"))
            return std::nullopt;
        return LocalHttpServer::Answer {200, QByteArray(4096, 'x'), "application/octet-stream", {}, 100};
    });
    ASSERT_TRUE(PreparedHome::writeGrid(m_home, {}));
    ASSERT_NO_FATAL_FAILURE(startAt(GetParam().scaleFactor));
    QuillbinProcess opening(m_bus.address());
    ASSERT_TRUE(opening.start({"quillbin://Foo"}));
    ASSERT_TRUE(opening.waitForExit());
    ASSERT_TRUE(waitFor([&] { return m_application.log().contains("Showing the alert \"Download the action"); }))
        << m_application.log().toStdString();
    ASSERT_TRUE(waitFor([&] { return m_display.activeWindowName() == "Quillbin"; }))
        << m_display.activeWindowName().toStdString();
    ASSERT_TRUE(m_display.pressKey("Return"));
    ASSERT_TRUE(waitFor([&] { return !server.targets().filter("Foo.qbbundle").isEmpty(); }))
        << m_application.log().toStdString();
    expectOnScreen(settledFrame("^Quillbin$"), picture("download-progress"));
}

INSTANTIATE_TEST_SUITE_P(Scales,
                         SmallScreenScaleTest,
                         ::testing::Values(SmallScreenScaleCase {"Unscaled", "1", false, false},
                                           SmallScreenScaleCase {"ScaledTwice", "2", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The keys of the introduction, and a mouse's horizontal wheel (buttons 6 and 7), which X11 sends
// the way it sends a touchpad's horizontal scrolling.
TEST_F(SmallScreenTest, TheIntroductionTurnsWithTheArrowKeysAndHorizontalWheelsAndClosesWithEscape)
{
    ASSERT_NO_FATAL_FAILURE(assertDesktopRunning());
    ASSERT_NO_FATAL_FAILURE(startAt("1"));
    const QRect frame = settledFrame(kIntroduction);
    ASSERT_FALSE(frame.isEmpty()) << m_application.log().toStdString();
    ASSERT_TRUE(waitFor([&] { return m_display.activeWindowName() == "Welcome to Quillbin"; }))
        << m_display.activeWindowName().toStdString();
    ASSERT_EQ(introductionSlide(), 1);

    ASSERT_TRUE(m_display.pressKey("Right"));
    EXPECT_TRUE(waitFor([&] { return introductionSlide() == 2; })) << introductionSlide();
    ASSERT_TRUE(m_display.pressKey("Right"));
    EXPECT_TRUE(waitFor([&] { return introductionSlide() == 3; })) << introductionSlide();
    ASSERT_TRUE(m_display.pressKey("Left"));
    EXPECT_TRUE(waitFor([&] { return introductionSlide() == 2; })) << introductionSlide();

    // Over the slide: rightwards turns forward, leftwards back; a vertical wheel turns nothing, so
    // the turn after it is the horizontal wheel's alone.
    ASSERT_TRUE(m_display.movePointer(frame.center()));
    ASSERT_TRUE(!m_display.run("xdotool", {"click", "5"}).isNull());
    ASSERT_TRUE(!m_display.run("xdotool", {"click", "7"}).isNull());
    EXPECT_TRUE(waitFor([&] { return introductionSlide() == 3; })) << introductionSlide();
    ASSERT_TRUE(!m_display.run("xdotool", {"click", "6"}).isNull());
    EXPECT_TRUE(waitFor([&] { return introductionSlide() == 2; })) << introductionSlide();
    ScreenCapture::keep(ScreenCapture::grab(m_display.name()), "small-screen-introduction-turned");

    ASSERT_TRUE(m_display.pressKey("Escape"));
    EXPECT_TRUE(waitFor([&] { return framedWindowGeometry(m_display, kIntroduction).isEmpty(); }));
}

// Tab from the name field: each stop's field is filled with the last digit of the stop's number, so
// what is saved tells the order. Return in the last field presses Update.
TEST_F(SmallScreenTest, TabGoesFromTopToBottomThroughThePaneAndReturnInAFieldSaves)
{
    ASSERT_NO_FATAL_FAILURE(assertDesktopRunning());
    ASSERT_NO_FATAL_FAILURE(prepareLongAction());
    ASSERT_NO_FATAL_FAILURE(startAt("1"));
    ASSERT_FALSE(openEditWindow().isEmpty()) << m_application.log().toStdString();
    // The keyring's lack of the password is told first, over the window.
    ASSERT_TRUE(waitFor([&] { return m_display.activeWindowName() == "Quillbin"; }))
        << m_display.activeWindowName().toStdString();
    ASSERT_TRUE(m_display.pressKey("Return"));
    ASSERT_TRUE(waitFor([&] { return m_display.activeWindowName() == "Edit Long Upload - Long"; }))
        << m_display.activeWindowName().toStdString();
    constexpr int kStops = 10;
    for (int stop = 1; stop <= kStops; ++stop) {
        ASSERT_TRUE(m_display.pressKey("Tab"));
        ASSERT_TRUE(m_display.pressKey(QString::number(stop % 10)));
    }
    ScreenCapture::keep(ScreenCapture::grab(m_display.name()), "small-screen-tabbed");
    ASSERT_TRUE(m_display.pressKey("Return"));
    ASSERT_TRUE(waitFor([&] { return framedWindowGeometry(m_display, kEditUploadTitle).isEmpty(); }))
        << "Return did not save";

    const QVariantMap saved = PreparedHome::storedOptions(m_home, 1);
    const int server = saved.value("server").toInt();
    EXPECT_GT(server, 0) << "Tab never reached the server field";
    const QStringList below {"port", "username"};
    for (qsizetype index = 0; index < below.size(); ++index)
        EXPECT_EQ(saved.value(below[index]).toInt(), (server + index + 1) % 10) << below[index].toStdString();
    EXPECT_EQ(saved.value("remote_path").toInt(), (server + 4) % 10);
    EXPECT_EQ(saved.value("root_url").toInt(), (server + 5) % 10);
}

} // namespace
