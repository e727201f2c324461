/*
 * Checks on a display of its own that the progress bars of simultaneous runs stand one row apart
 * in the grid, and that the gap closes when a run ends. The test prepares the home and settings,
 * starts the application, launches one qb process per entry of kRuns, and compares bar positions
 * in a grab with three runs and one with two. Files in the box folder link test and scripts: a
 * .pid file shows that a run is under way, and a .stop file made by the test lets it end.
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
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>
#include <memory>

namespace {

// Pixels between the bar middles of neighbouring rows: a first bar at y 200 puts the next two at
// 255 and 310.
constexpr int kRowHeight = 55;

struct ScriptRun
{
    const char* name;
    int percent;
};
// The order matters: the test later addresses the processes by index, with music as runs[1], the
// middle row that ends first.
constexpr ScriptRun kRuns[] {{"photos", 37}, {"music", 80}, {"films", 10}};

// Runs an event loop instead of sleeping, so Qt objects of this thread still get their events
// during the pause.
void wait(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

struct AppearanceCase
{
    const char* name;
    bool dark;
};

// The real application running a script that reports its progress, three times at once: each run
// has its row with the bar filled to its share, and when the middle run ends the lowest row takes
// its place.
class TaskRowsScreenshotTest : public ::testing::TestWithParam<AppearanceCase>
{
protected:
    QRect gridWindowGeometry() const { return ::gridWindowGeometry(m_display); }

    // The grid once its animations have ended: two grabs 300 ms apart are the same.
    QImage stableGrid(QRect& window)
    {
        QImage shown;
        EXPECT_TRUE(waitFor([&] {
            window = gridWindowGeometry();
            const QImage before = ScreenCapture::grab(m_display.name(), window);
            wait(300);
            shown = ScreenCapture::grab(m_display.name(), window);
            // A null grab never counts as rest. The geometry is asked again so that a window that
            // moved or resized during the pause causes another round.
            return !shown.isNull() && shown == before && window == gridWindowGeometry();
        })) << "the grid came to rest";
        return shown;
    }

    TestDisplay m_display {TestDisplay::kScreenSize};
    TemporaryHome m_home;
    PrivateSessionBus m_bus;
    QTemporaryDir m_files;
    // Declared after m_bus because its initializer reads the bus address; being last, it is also
    // destroyed first.
    ApplicationUnderTest m_application {m_bus.address()};
};

TEST_P(TaskRowsScreenshotTest, RowsShowTheirProgressAndCloseTheGapOfAFinishedOne)
{
    ASSERT_TRUE(m_display.isRunning());
    FakeNotificationServer notifications(m_bus.connect("notifications"));
    QList<PreparedHome::GridRow> rows;
    for (const ScriptRun& run : kRuns)
        rows.append({QString("Copy %1").arg(run.name), "Progress", {{"name", run.name}, {"percent", run.percent}}});
    ASSERT_TRUE(PreparedHome::writeGrid(m_home, rows));
    ASSERT_TRUE(PreparedHome::installFixtureActions(m_home));
    m_application.useX11Display(m_display.name());
    ASSERT_TRUE(UserDefaults::standardUserDefaults().setValue("GridAlwaysUseDarkMode", GetParam().dark));
    ASSERT_TRUE(m_display.movePointer(GridPointer::kOpeningPointer));
    ASSERT_TRUE(m_application.start()) << m_application.log().toStdString();

    ASSERT_TRUE(QDir(m_files.path()).mkdir("box"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Points qb at the private bus, where the application under test was started, not at the bus
    // of the surrounding desktop.
    environment.insert("DBUS_SESSION_BUS_ADDRESS", m_bus.address());
    // QProcess can be neither copied nor moved, so the growing vector holds pointers.
    std::vector<std::unique_ptr<QProcess>> runs;
    // One after the other, so that the rows stand in this order.
    for (const ScriptRun& run : kRuns) {
        auto& process = runs.emplace_back(std::make_unique<QProcess>());
        process->setProcessEnvironment(environment);
        // The relative argument "box" resolves against this folder, where the test looks for the
        // .pid files.
        process->setWorkingDirectory(m_files.path());
        process->start(QStringLiteral(QUILLBIN_BIN_DIR "/qb"),
                       {"run", QString("Copy %1").arg(run.name), "dragged", "box"});
        ASSERT_TRUE(waitFor([&] { return QFile::exists(m_files.filePath(QString("box/%1.pid").arg(run.name))); }))
            << m_application.log().toStdString();
    }

    ASSERT_EQ(QString::fromUtf8(runQb({"open"}, m_bus.address()).standardOutput), "Quillbin grid opened\n");
    ASSERT_TRUE(waitFor([&] { return !gridWindowGeometry().isEmpty(); }));
    QRect window;
    const QImage three = stableGrid(window);
    ScreenCapture::keep(three, QString("task-rows-three-%1").arg(GetParam().name));
    const QList<int> before = barMiddles(three, window);
    ASSERT_GE(before.size(), 3) << "one bar per run";
    // Takes the last three entries, so further matches earlier in the list do not disturb the
    // spacing check.
    const QList<int> bars = before.mid(before.size() - 3);
    EXPECT_EQ(bars[1] - bars[0], kRowHeight);
    EXPECT_EQ(bars[2] - bars[1], kRowHeight);

    // Creating the file is the whole signal; nothing is written to it.
    QFile stop(m_files.filePath("box/music.stop"));
    ASSERT_TRUE(stop.open(QIODevice::WriteOnly));
    stop.close();
    EXPECT_TRUE(runs[1]->waitForFinished(30000));
    // Without this pause, stableGrid could accept two equal grabs taken before the finished row
    // has begun to leave.
    wait(1000);
    const QImage two = stableGrid(window);
    ScreenCapture::keep(two, QString("task-rows-two-%1").arg(GetParam().name));
    const QList<int> after = barMiddles(two, window);
    ASSERT_GE(after.size(), 2);
    // With middles at 200, 255 and 310 before, 200 and 255 must remain: films now stands where
    // music stood.
    EXPECT_EQ(after.mid(after.size() - 2), bars.mid(0, 2)) << "the lowest row moved up by one row";

    for (const char* name : {"photos", "films"}) {
        QFile file(m_files.filePath(QString("box/%1.stop").arg(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
    }
    EXPECT_TRUE(runs[0]->waitForFinished(30000));
    EXPECT_TRUE(runs[2]->waitForFinished(30000));
    EXPECT_TRUE(m_application.stop()) << m_application.log().toStdString();
}

// The name ends both the test's name and the capture names, which keeps light and dark pictures
// apart.
INSTANTIATE_TEST_SUITE_P(Appearances,
                         TaskRowsScreenshotTest,
                         ::testing::Values(AppearanceCase {"Light", false}, AppearanceCase {"Dark", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
