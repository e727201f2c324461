/*
 * Prepares a home with a full grid, starts the application on a test display, adds files and
 * starts a task, then opens the grid and captures its window. The picture is kept for viewing, and
 * the test itself measures just one pixel, to tell the light appearance from the dark. Grid and
 * settings are written before the application starts, and the file that lets the task end is
 * created only after the capture, so that the task's row is in the picture.
 */
#include "ApplicationUnderTest.h"
#include "GridPointer.h"
#include "GridWindowProbe.h"
#include "PreparedHome.h"
#include "QbRunner.h"
#include "platform/os/UserDefaults.h"
#include "support/FakeNotificationServer.h"
#include "support/PrivateSessionBus.h"
#include "support/ScreenCapture.h"
#include "support/TemporaryHome.h"
#include "support/TestDisplay.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>

namespace {

struct AppearanceCase
{
    // Names the test and, in lower case, the picture: DarkCollapsed gives
    // grid-content-darkcollapsed. GoogleTest accepts only letters, digits and underscores here.
    const char* name;
    bool dark;
    bool collapsed;
};

// The real application's grid with twelve actions, two stacks and a running task, on a composited
// display, in the light and the dark appearance, with the special-actions section shown and
// collapsed: what a user sees every day.
class GridContentScreenshotTest : public ::testing::TestWithParam<AppearanceCase>
{
protected:
    // The leading :: is needed, as this method hides the free function of the same name.
    QRect gridWindowGeometry() const { return ::gridWindowGeometry(m_display); }

    TestDisplay m_display {TestDisplay::kScreenSize};
    TemporaryHome m_home;
    PrivateSessionBus m_bus;
    QTemporaryDir m_files;
    // Declared after the bus, whose address it takes, and so destroyed before it.
    ApplicationUnderTest m_application {m_bus.address()};
};

TEST_P(GridContentScreenshotTest, ShowsTheIconsStacksAndTaskOnTheTranslucentPanel)
{
    ASSERT_TRUE(m_display.isRunning());
    FakeNotificationServer notifications(m_bus.connect("notifications"));
    QList<PreparedHome::GridRow> rows;
    const QStringList names {"Copy to Backup", "Move to Archive", "Shorten Link", "Rename Photos",
                             "Resize Images",  "Upload",          "Convert",      "Trash Downloads",
                             "Make Zip",       "Send to Phone",   "Open Terminal"};
    const QStringList types {"Copy Files", "Move Files", "Shorten URL", "Rename & Move Files"};
    // The four types repeat over the eleven names: "Upload", at index 5, gets type 5 % 4 = 1,
    // "Move Files". The twelfth action is added by itself below, as it needs settings.
    for (qsizetype index = 0; index < names.size(); ++index)
        rows.append({names.at(index), types.at(index % types.size())});
    rows.append({"Wait for Partner", "Rendezvous", {{"me", "A"}, {"partner", "B"}}});
    ASSERT_TRUE(PreparedHome::writeGrid(m_home, rows));
    ASSERT_TRUE(PreparedHome::installFixtureActions(m_home));
    m_application.useX11Display(m_display.name());
    ASSERT_TRUE(UserDefaults::standardUserDefaults().setValue("GridAlwaysUseDarkMode", GetParam().dark));
    ASSERT_TRUE(UserDefaults::standardUserDefaults().setValue("SpecialActionsHidden", GetParam().collapsed));
    // The grid opens under the pointer, so this fixes where the window will appear.
    ASSERT_TRUE(m_display.movePointer(GridPointer::kOpeningPointer));
    ASSERT_TRUE(m_application.start()) << m_application.log().toStdString();

    for (const char* name : {"report.pdf", "notes.txt"}) {
        QFile file(m_files.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        // Each file is added by a call of its own, which gives the two stacks. The tool runs in
        // the files' folder, so the bare name is enough.
        ASSERT_EQ(runQb({"add", name}, m_bus.address(), m_files.path()).exitCode, 0);
    }
    // The task waits for a partner that comes only after the screenshot.
    ASSERT_TRUE(QDir(m_files.path()).mkdir("meet"));
    // Started as a separate process instead of through runQb(), because the run has to go on while
    // the grid is opened and captured.
    QProcess task;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DBUS_SESSION_BUS_ADDRESS", m_bus.address());
    task.setProcessEnvironment(environment);
    task.setWorkingDirectory(m_files.path());
    task.start(QStringLiteral(QUILLBIN_BIN_DIR "/qb"), {"run", "Wait for Partner", "dragged", "meet"});
    // The file named by the action's "me" setting shows that the run is under way, so the grid is
    // not opened before there is a task to show.
    ASSERT_TRUE(waitFor([&] { return QFile::exists(m_files.filePath("meet/A")); }))
        << m_application.log().toStdString();

    ASSERT_EQ(QString::fromUtf8(runQb({"open"}, m_bus.address()).standardOutput), "Quillbin grid opened\n");
    ASSERT_TRUE(waitFor([&] { return !gridWindowGeometry().isEmpty(); }));
    // The opening animation ends with the panel fully shown: its corner far from the arrow stops changing.
    const QImage shown = ScreenCapture::grabWhenStill(m_display.name(), [this] { return gridWindowGeometry(); });
    ScreenCapture::keep(shown, QStringLiteral("grid-content-%1").arg(QString::fromLatin1(GetParam().name).toLower()));
    ASSERT_FALSE(shown.isNull());
    // The panel's middle is light in the light appearance and dark in the dark one.
    const int lightness = shown.pixelColor(shown.width() / 2, shown.height() - 30).lightness();
    // Lightness runs from 0 to 255. In the light case a value of 230 makes both sides true; in the
    // dark case a value of 40 makes both false.
    EXPECT_EQ(lightness > 128, !GetParam().dark) << lightness;

    // This is the file the task waits for. With it the run can end, and the application is stopped
    // only once the tool has exited or 30 seconds have passed.
    QFile partner(m_files.filePath("meet/B"));
    ASSERT_TRUE(partner.open(QIODevice::WriteOnly));
    partner.close();
    EXPECT_TRUE(task.waitForFinished(30000));
    EXPECT_TRUE(m_application.stop()) << m_application.log().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Appearances,
                         GridContentScreenshotTest,
                         ::testing::Values(AppearanceCase {"Light", false, false},
                                           AppearanceCase {"Dark", true, false},
                                           AppearanceCase {"LightCollapsed", false, true},
                                           AppearanceCase {"DarkCollapsed", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
