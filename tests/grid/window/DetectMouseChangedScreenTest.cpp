#include "support/WaitFor.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The screen watcher of the grid in a process of its own, on the offscreen platform cut into the
// given screens (Xvfb cannot be cut into several monitors).
class ScreenWatcher
{
public:
    explicit ScreenWatcher(const QList<std::pair<QString, QRect>>& screens)
    {
        QJsonArray array;
        for (const auto& [name, geometry] : screens)
            array.append(QJsonObject {{"name", name},
                                      {"x", geometry.x()},
                                      {"y", geometry.y()},
                                      {"width", geometry.width()},
                                      {"height", geometry.height()}});
        QFile config(m_dir.filePath("screens.json"));
        EXPECT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(QJsonDocument(QJsonObject {{"screens", array}}).toJson());
        config.close();

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName());
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(QUILLBIN_TEST_HELPERS_DIR "/screen_watch"));
        EXPECT_TRUE(m_process.waitForStarted());
    }

    ~ScreenWatcher()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished())
            m_process.kill();
    }

    void movePointer(const QPoint& position)
    {
        m_process.write(QByteArray::number(position.x()) + ' ' + QByteArray::number(position.y()) + '\n');
    }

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
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_output;
};

const QList<std::pair<QString, QRect>> kTwoScreens {{"left", QRect(0, 0, 800, 600)},
                                                    {"right", QRect(800, 0, 800, 600)}};

TEST(DetectMouseChangedScreen, AnnouncesEachCrossingOntoAnotherScreenOnce)
{
    ScreenWatcher watcher(kTwoScreens);
    ASSERT_EQ(watcher.waitForLines(1), QStringList {"polling yes"});

    watcher.movePointer({100, 100});
    // The first poll after starting names the pointer's screen.
    EXPECT_EQ(watcher.waitForLines(2).last(), "screen left");
    watcher.movePointer({700, 500});
    watcher.movePointer({900, 100});
    EXPECT_EQ(watcher.waitForLines(3).last(), "screen right");
    watcher.movePointer({1500, 300});
    watcher.movePointer({300, 300});
    // Moves within a screen announced nothing in between.
    EXPECT_EQ(watcher.waitForLines(4), (QStringList {"polling yes", "screen left", "screen right", "screen left"}));
}

TEST(DetectMouseChangedScreen, ASingleScreenIsNeverPolled)
{
    ScreenWatcher watcher({{"only", QRect(0, 0, 1600, 1000)}});
    EXPECT_EQ(watcher.waitForLines(1), QStringList {"polling no"});
}

} // namespace
