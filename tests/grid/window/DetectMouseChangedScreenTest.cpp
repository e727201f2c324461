#include "support/HelperProcess.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRect>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The screen watcher of the grid in a process of its own, on the offscreen platform cut into the
// given screens (Xvfb cannot be cut into several monitors).
QString screensConfig(const QTemporaryDir& dir, const QList<std::pair<QString, QRect>>& screens)
{
    QJsonArray array;
    for (const auto& [name, geometry] : screens)
        array.append(QJsonObject {{"name", name},
                                  {"x", geometry.x()},
                                  {"y", geometry.y()},
                                  {"width", geometry.width()},
                                  {"height", geometry.height()}});
    QFile config(dir.filePath("screens.json"));
    EXPECT_TRUE(config.open(QIODevice::WriteOnly));
    config.write(QJsonDocument(QJsonObject {{"screens", array}}).toJson());
    return config.fileName();
}

class ScreenWatcher
{
public:
    explicit ScreenWatcher(const QList<std::pair<QString, QRect>>& screens)
        : m_helper("screen_watch", platform(screens))
    {
    }

    void movePointer(const QPoint& position)
    {
        m_helper.writeLine(QByteArray::number(position.x()) + ' ' + QByteArray::number(position.y()));
    }
    QStringList waitForLines(qsizetype count) { return m_helper.waitForLines(count); }

private:
    QProcessEnvironment platform(const QList<std::pair<QString, QRect>>& screens)
    {
        QProcessEnvironment variables;
        variables.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + screensConfig(m_dir, screens));
        return variables;
    }

    // Made before the helper that reads the configuration in it.
    QTemporaryDir m_dir;
    HelperProcess m_helper;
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
