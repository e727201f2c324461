#include "support/TestDisplay.h"
#include "support/WaitFor.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

// The monitor in a process of its own on an X display of the test's own, clicked with xdotool.
class PointerWatcher
{
public:
    explicit PointerWatcher(const QString& platform, const QString& display = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", platform);
        environment.insert("DISPLAY", display);
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(QUILLBIN_TEST_HELPERS_DIR "/pointer_watch"));
        EXPECT_TRUE(m_process.waitForStarted());
    }

    ~PointerWatcher()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished())
            m_process.kill();
    }

    void askWhetherDown() { m_process.write("down?\n"); }

    // Waits until it has printed that many lines; all of them.
    QStringList waitForLines(qsizetype count)
    {
        waitFor([&] {
            m_output += QString::fromUtf8(m_process.readAllStandardOutput());
            return m_output.count('\n') >= count;
        });
        return m_output.split('\n', Qt::SkipEmptyParts);
    }

private:
    QProcess m_process;
    QString m_output;
};

TEST(GlobalPointerMonitor, SeesClicksAndHeldButtonsAnywhereOnTheDisplay)
{
    TestDisplay display;
    ASSERT_TRUE(display.isRunning());
    PointerWatcher watcher("xcb", display.name());
    ASSERT_EQ(watcher.waitForLines(1), QStringList {"monitoring yes"});

    ASSERT_TRUE(display.click(QPoint(300, 200)));
    EXPECT_EQ(watcher.waitForLines(2).last(), "pressed");

    ASSERT_FALSE(display.run("xdotool", {"mousedown", "1"}).isNull());
    EXPECT_EQ(watcher.waitForLines(3).last(), "pressed");
    watcher.askWhetherDown();
    EXPECT_EQ(watcher.waitForLines(4).last(), "down yes");
    ASSERT_FALSE(display.run("xdotool", {"mouseup", "1"}).isNull());
    watcher.askWhetherDown();
    EXPECT_EQ(watcher.waitForLines(5).last(), "down no");
}

TEST(GlobalPointerMonitor, OffX11ItWatchesNothingAndSeesNoButtonDown)
{
    PointerWatcher watcher("offscreen");
    ASSERT_EQ(watcher.waitForLines(1), QStringList {"monitoring no"});
    watcher.askWhetherDown();
    EXPECT_EQ(watcher.waitForLines(2).last(), "down no");
}

} // namespace
