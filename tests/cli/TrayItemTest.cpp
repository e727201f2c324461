#include "ApplicationUnderTest.h"
#include "GridWindowProbe.h"
#include "PreparedHome.h"
#include "QbRunner.h"
#include "support/FakeNotificationServer.h"
#include "support/FakeStatusNotifierWatcher.h"
#include "support/GdbusCall.h"
#include "support/HelperProcess.h"
#include "support/ScreenCapture.h"
#include "support/SessionBusTest.h"
#include "support/TemporaryHome.h"
#include "support/TestDisplay.h"
#include "support/TrayIconPicture.h"
#include "support/WaitFor.h"
#include "support/WindowManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>

namespace {

// The tray stands in a top panel, left of where a clock would be.
constexpr int kTrayRightMargin = 300;
const QString kTaskName = QStringLiteral("Copy photos");

// Pixels clearly darker than the panel behind them: the item's drawing.
int inkIn(const QImage& shown)
{
    int ink = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x)
            ink += shown.pixelColor(x, y).lightness() < 100 ? 1 : 0;
    }
    return ink;
}

// The real application on an X display of its own, with a grid item that runs a script reporting
// 50 % progress until the test lets it finish.
class TrayItemTest : public SessionBusTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_display.isRunning());
        ASSERT_NO_FATAL_FAILURE(SessionBusTest::SetUp());
        ASSERT_TRUE(QDir(m_files.path()).mkdir("box"));
        ASSERT_TRUE(PreparedHome::writeGrid(m_home, {{kTaskName, "Progress", {{"name", "photos"}, {"percent", 50}}}}));
        ASSERT_TRUE(PreparedHome::installFixtureActions(m_home));
        m_application.useX11Display(m_display.name());
    }

    void TearDown() override
    {
        if (m_task && m_task->state() != QProcess::NotRunning)
            finishTask();
    }

    void startTask()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DBUS_SESSION_BUS_ADDRESS", m_bus.address());
        m_task = std::make_unique<QProcess>();
        m_task->setProcessEnvironment(environment);
        m_task->setWorkingDirectory(m_files.path());
        m_task->start(QStringLiteral(QUILLBIN_BIN_DIR "/qb"), {"run", kTaskName, "dragged", "box"});
        ASSERT_TRUE(waitFor([&] { return QFile::exists(m_files.filePath("box/photos.pid")); }))
            << m_application.log().toStdString();
    }

    void finishTask()
    {
        QFile stop(m_files.filePath("box/photos.stop"));
        ASSERT_TRUE(stop.open(QIODevice::WriteOnly));
        stop.close();
        EXPECT_TRUE(waitFor([&] { return m_task->state() == QProcess::NotRunning; }, 30000));
    }

    TestDisplay m_display {TestDisplay::kScreenSize};
    TemporaryHome m_home;
    QTemporaryDir m_files;
    std::unique_ptr<QProcess> m_task;
    ApplicationUnderTest m_application {m_bus.address()};
};

// A desktop whose panel has only an XEmbed system tray (trayer), as older panels do.
class EmbeddedTrayTest : public TrayItemTest
{
protected:
    void SetUp() override
    {
        TrayItemTest::SetUp();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", m_display.name());
        m_trayer.setProcessEnvironment(environment);
        m_trayer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_trayer.start(QStringLiteral("trayer"),
                       {"--edge", "top", "--align", "right", "--margin", QString::number(kTrayRightMargin),
                        "--widthtype", "request", "--height", "24", "--SetDockType", "true", "--transparent", "false"});
        ASSERT_TRUE(m_trayer.waitForStarted()) << "trayer is not installed (see scripts/deps.txt)";
        ASSERT_TRUE(waitFor([&] { return !windowGeometry(m_display, "^panel$").isEmpty(); }));
        // The grid's log says when the tray has shown the item.
        m_application.setEnvironmentVariable("QT_LOGGING_RULES", "quillbin.shell.info=true;quillbin.grid.info=true");
        ASSERT_TRUE(m_application.start()) << m_application.log().toStdString();
        // The tray grows from its empty width around the item it takes in.
        ASSERT_TRUE(waitFor([&] { return trayFrame().width() >= 20; })) << m_application.log().toStdString();
    }

    void TearDown() override
    {
        TrayItemTest::TearDown();
        m_trayer.terminate();
        m_trayer.waitForFinished();
    }

    QRect trayFrame() const { return windowGeometry(m_display, "^panel$"); }
    QImage shownItem() const { return ScreenCapture::grab(m_display.name(), trayFrame()); }

    // The item as shown once it has stopped changing.
    QImage restingItem() const
    {
        QImage shown;
        EXPECT_TRUE(waitFor([&] {
            const QImage before = shownItem();
            shown = shownItem();
            return !shown.isNull() && shown == before && shownItem() == shown;
        }));
        return shown;
    }

    QProcess m_trayer;
};

TEST_F(EmbeddedTrayTest, AClickOpensTheGridUnderTheHighlightedItemAndTheMenuOnlyWhileTheGridIsClosed)
{
    const QRect tray = trayFrame();
    const QImage idle = restingItem();
    ScreenCapture::keep(idle, "tray-embedded-idle");
    EXPECT_GT(inkIn(idle), 20) << "the item shows in the tray";

    ASSERT_TRUE(m_display.click(tray.center()));
    ASSERT_TRUE(waitFor([&] { return !gridWindowGeometry(m_display).isEmpty(); })) << m_application.log().toStdString();
    const QRect grid = gridWindowGeometry(m_display);
    EXPECT_NEAR(grid.center().x(), tray.center().x(), 2) << "the grid hangs centred under the item";
    EXPECT_LE(grid.top(), tray.bottom());
    // The background's arrow: the topmost row of the panel's colour is its tip, over the item.
    const QImage opened = ScreenCapture::grab(m_display.name(), grid.adjusted(0, 0, 0, -(grid.height() - 60)));
    ScreenCapture::keep(ScreenCapture::grab(m_display.name(), QRect(grid.left(), 0, grid.width(), 120)),
                        "tray-embedded-grid-open");
    int tipLeft = -1;
    int tipRight = -1;
    for (int y = 0; y < opened.height() && tipLeft < 0; ++y) {
        for (int x = 0; x < opened.width(); ++x) {
            if (opened.pixelColor(x, y).lightness() > 200) {
                tipLeft = tipLeft < 0 ? x : tipLeft;
                tipRight = x;
            }
        }
    }
    ASSERT_GE(tipLeft, 0) << "the grid shows its arrow";
    EXPECT_NEAR(grid.left() + (tipLeft + tipRight) / 2, tray.center().x(), 3);

    const QImage highlighted = restingItem();
    ScreenCapture::keep(highlighted, "tray-embedded-highlighted");
    EXPECT_NE(highlighted, idle) << "the item is shown pressed while the grid is open";

    // While the grid is open the item has no menu; the request after the click is answered once the
    // application has handled it.
    ASSERT_FALSE(
        m_display
            .run("xdotool",
                 {"mousemove", QString::number(tray.center().x()), QString::number(tray.center().y()), "click", "3"})
            .isNull());
    EXPECT_EQ(QString::fromUtf8(runQb({"close"}, m_bus.address()).standardOutput), "Quillbin grid closed\n");
    EXPECT_TRUE(windowGeometry(m_display, "^Settings Menu$").isEmpty());
    ASSERT_TRUE(waitFor([&] { return gridWindowGeometry(m_display).isEmpty(); }));
    EXPECT_TRUE(waitFor([&] { return restingItem() == idle; })) << "the highlight ends with the grid";

    ASSERT_FALSE(
        m_display
            .run("xdotool",
                 {"mousemove", QString::number(tray.center().x()), QString::number(tray.center().y()), "click", "3"})
            .isNull());
    QRect menu;
    ASSERT_TRUE(waitFor([&] { return !(menu = windowGeometry(m_display, "^Settings Menu$")).isEmpty(); }))
        << m_application.log().toStdString();
    ScreenCapture::keep(ScreenCapture::grab(m_display.name(), menu.united(tray).adjusted(-20, 0, 20, 20)),
                        "tray-embedded-menu");
    EXPECT_GE(menu.top(), tray.bottom()) << "the menu opens below the panel, not over the item";
    // "Quit", the menu's last entry, ends the application cleanly.
    ASSERT_TRUE(m_display.click(QPoint(menu.left() + 30, menu.bottom() - 10)));
    EXPECT_TRUE(m_application.waitForQuit()) << m_application.log().toStdString();
}

// The same tray on a desktop whose window manager gives the keyboard to the window clicked. The item
// the tray shows is a window of the application too, but not one that keeps the grid open.
class ManagedEmbeddedTrayTest : public EmbeddedTrayTest
{
protected:
    WindowManager m_windowManager {m_display};
};

TEST_F(ManagedEmbeddedTrayTest, AClickInAnotherProgramsWindowClosesTheGrid)
{
    ASSERT_TRUE(m_windowManager.isRunning());
    QProcessEnvironment onDisplay;
    onDisplay.insert("DISPLAY", m_display.name());
    onDisplay.insert("QT_QPA_PLATFORM", "xcb");
    HelperProcess editor("text_field", onDisplay);
    ASSERT_EQ(editor.waitForLines(1).value(0), "ready");
    QRect editorFrame;
    ASSERT_TRUE(waitFor([&] { return !(editorFrame = windowGeometry(m_display, "^Text Field$")).isEmpty(); }));

    ASSERT_TRUE(m_display.click(trayFrame().center()));
    ASSERT_TRUE(waitFor([&] { return !gridWindowGeometry(m_display).isEmpty(); })) << m_application.log().toStdString();
    ASSERT_FALSE(gridWindowGeometry(m_display).intersects(editorFrame));

    ASSERT_TRUE(m_display.click(editorFrame.center()));
    EXPECT_TRUE(waitFor([&] { return gridWindowGeometry(m_display).isEmpty(); })) << m_application.log().toStdString();
    ScreenCapture::keep(ScreenCapture::grab(m_display.name()), "tray-embedded-managed-click-elsewhere");
}

// The item is what tells the user that Quillbin runs, and the rest of the launch waits until it is
// painted: the application sees the tray paint it.
TEST_F(EmbeddedTrayTest, TheApplicationSeesTheTrayPaintTheItem)
{
    EXPECT_TRUE(waitFor([&] {
        return m_application.log().contains(QStringLiteral("The tray item is shown in the system tray"));
    })) << m_application.log().toStdString();
}

TEST_F(EmbeddedTrayTest, ARunningTaskShowsItsProgressAndItsEndInTheItem)
{
    const QImage idle = restingItem();
    startTask();
    QImage progress;
    ASSERT_TRUE(waitFor([&] { return (progress = restingItem()) != idle; })) << m_application.log().toStdString();
    ScreenCapture::keep(progress, "tray-embedded-progress");

    finishTask();
    // The success image rises into the tray, then the arrow comes back: the pictures on the way are
    // kept for a person to look at, the end is the idle item again.
    QList<QImage> ending;
    EXPECT_TRUE(waitFor([&] {
        const QImage shown = shownItem();
        if (ending.size() < 8 && shown != progress && shown != idle && !ending.contains(shown)) {
            ending.append(shown);
            ScreenCapture::keep(shown, QString("tray-embedded-ending-%1").arg(ending.size()));
        }
        return restingItem() == idle;
    })) << m_application.log().toStdString();
    EXPECT_TRUE(m_application.stop()) << m_application.log().toStdString();
}

// A desktop panel that speaks the StatusNotifierItem protocol: it reads every picture the item sends
// and tells where the user clicked.
TEST_F(TrayItemTest, APanelShowsTheTaskInTheItemAndItsClickOpensTheGridThere)
{
    // The application's icon installed in the user's icon theme, as a package installs it for all.
    const QString themedIcon = m_home.dataHome() + "/icons/hicolor/scalable/apps/quillbin.svg";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(themedIcon).path()));
    ASSERT_TRUE(QFile::copy(QUILLBIN_SCRIPTS_DIR "/../resources/desktop/quillbin.svg", themedIcon));
    FakeStatusNotifierWatcher panel(m_bus.connect("panel"));
    ASSERT_TRUE(panel.isRegistered());
    ASSERT_TRUE(m_application.start()) << m_application.log().toStdString();
    ASSERT_TRUE(waitFor([&] { return panel.registeredItems().size() == 1 && !panel.icons().isEmpty(); }))
        << m_application.log().toStdString();
    const QImage idle = panel.icons().front();

    startTask();
    ASSERT_TRUE(waitFor([&] { return TrayIconPicture::filledBarPoints(panel.icons().back()) == 7; }))
        << "half of the 13-point bar: " << TrayIconPicture::filledBarPoints(panel.icons().back());
    ScreenCapture::keep(panel.icons().back().scaled(100, 100), "tray-panel-progress");
    const qsizetype barFrames = panel.icons().size();
    finishTask();
    ASSERT_TRUE(waitFor([&] { return panel.icons().back() == idle; })) << m_application.log().toStdString();
    // After the full bar and before the idle item: the success image rising and the arrow coming back.
    qsizetype fullAt = barFrames;
    while (fullAt < panel.icons().size() && TrayIconPicture::filledBarPoints(panel.icons().at(fullAt)) < 13)
        ++fullAt;
    ASSERT_LT(fullAt, panel.icons().size()) << "the bar runs to its end before the exit";
    int exitFrames = 0;
    for (qsizetype i = fullAt + 1; i < panel.icons().size(); ++i) {
        const QImage& icon = panel.icons().at(i);
        if (icon != idle && icon != panel.icons().at(fullAt)) {
            ++exitFrames;
            ScreenCapture::keep(icon.scaled(100, 100), QString("tray-panel-exit-%1").arg(exitFrames));
        }
    }
    EXPECT_GT(exitFrames, 0);

    // Every picture of every frame is one a host that takes only squares can draw; the themed icon
    // stands for the item at rest only, since a host draws it in place of the frames.
    const QList<QSize> sides {{16, 16}, {22, 22}, {24, 24}, {25, 25}, {32, 32}, {48, 48}, {50, 50}};
    const QList<FakeStatusNotifierWatcher::Reading>& readings = panel.readings();
    ASSERT_EQ(readings.size(), panel.icons().size());
    for (qsizetype i = 0; i < readings.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(readings.at(i).pixmapSizes, sides);
        if (panel.icons().at(i) != idle) {
            EXPECT_EQ(readings.at(i).iconName, "");
        }
    }
    EXPECT_EQ(readings.front().iconName, "quillbin");
    EXPECT_EQ(readings.back().iconName, "quillbin");

    const QPoint click(1000, 12);
    panel.activate(click);
    ASSERT_TRUE(waitFor([&] { return !gridWindowGeometry(m_display).isEmpty(); })) << m_application.log().toStdString();
    const QRect grid = gridWindowGeometry(m_display);
    EXPECT_NEAR(grid.center().x(), click.x(), 2) << "the grid hangs centred under the clicked item";
    EXPECT_LE(grid.top(), click.y() + 11);
    EXPECT_TRUE(m_application.stop()) << m_application.log().toStdString();
}

// A host may ask for the menu at a point on no screen: every such call is answered at once, whatever
// the menu does after, and the menu opens on the screen, where it can be seen and closed.
TEST_F(TrayItemTest, AMenuAskedForOffTheScreenIsAnsweredAndOpensOnIt)
{
    FakeStatusNotifierWatcher panel(m_bus.connect("panel"));
    ASSERT_TRUE(panel.isRegistered());
    ASSERT_TRUE(m_application.start()) << m_application.log().toStdString();
    ASSERT_TRUE(waitFor([&] { return panel.registeredItems().size() == 1; })) << m_application.log().toStdString();
    const QStringList points[] = {{"2147483647", "2147483647"}, {"999999", "999999"}, {"-1", "-1"}, {"0", "0"}};
    for (const QStringList& point : points) {
        SCOPED_TRACE(point.join(',').toStdString());
        const GdbusCall call {m_bus.address(), panel.registeredItems().front(), "/StatusNotifierItem",
                              "org.kde.StatusNotifierItem.ContextMenu", QStringList {"--"} + point};
        const GdbusCall::Result result = call.run();
        EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
        QRect menu;
        ASSERT_TRUE(waitFor([&] { return !(menu = windowGeometry(m_display, "^Settings Menu$")).isEmpty(); }))
            << m_application.log().toStdString();
        EXPECT_TRUE(QRect(QPoint(0, 0), TestDisplay::kScreenSize).contains(menu))
            << menu.x() << "," << menu.y() << " " << menu.width() << "x" << menu.height();
        ASSERT_FALSE(m_display.run("xdotool", {"key", "Escape"}).isNull());
        ASSERT_TRUE(waitFor([&] { return windowGeometry(m_display, "^Settings Menu$").isEmpty(); }));
    }
    EXPECT_TRUE(m_application.stop()) << m_application.log().toStdString();
}

using NoTrayTest = SessionBusTest;

// No panel at all: the application says so once and is still reached through qb.
TEST_F(NoTrayTest, SaysOnceThatNoTrayRunsAndStillOpensTheGrid)
{
    TemporaryHome home;
    const FakeNotificationServer notifications(m_bus.connect("notifications"));
    ApplicationUnderTest application(m_bus.address());
    ASSERT_TRUE(application.start()) << application.log().toStdString();

    EXPECT_TRUE(waitFor([&] { return application.log().contains("No system tray is running"); }));
    ASSERT_TRUE(waitFor([&] { return notifications.calls().size() == 1; })) << application.log().toStdString();
    EXPECT_EQ(notifications.calls().front().summary, "Quillbin is running");
    EXPECT_EQ(QString::fromUtf8(runQb({"open"}, m_bus.address()).standardOutput), "Quillbin grid opened\n");
    EXPECT_EQ(QString::fromUtf8(runQb({"close"}, m_bus.address()).standardOutput), "Quillbin grid closed\n");
    EXPECT_EQ(notifications.calls().size(), 1u);
    EXPECT_EQ(application.log().count("No system tray is running"), 1);
    EXPECT_TRUE(application.stop()) << application.log().toStdString();
}

} // namespace
