#include "ApplicationUnderTest.h"
#include "PreparedHome.h"
#include "QbRunner.h"
#include "platform/os/UserDefaults.h"
#include "support/FakeNotificationServer.h"
#include "support/SessionBusTest.h"
#include "support/TemporaryHome.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr int kRounds = 20;
constexpr qsizetype kBallastBytes = 16 * 1024 * 1024;

using CrashAfterReplyTest = SessionBusTest;

// Killed the moment qb has printed its success, the application has lost nothing it acknowledged:
// after every restart the Drop Bar lists every file added before.
TEST_F(CrashAfterReplyTest, EveryAcknowledgedAddSurvivesAKillRightAfterTheReply)
{
    TemporaryHome home;
    // The desktop's notification server, which hears of every stack added to the Drop Bar.
    const auto notifications = std::make_unique<FakeNotificationServer>(m_bus.connect("notifications"));
    ASSERT_TRUE(notifications->isRegistered());
    ASSERT_TRUE(PreparedHome::writeGrid(home, {}));
    ASSERT_TRUE(PreparedHome::writeDropBars({}));
    {
        // Settings large enough that writing them takes a while, so a reply sent before the file is
        // on disk meets the kill while the write is still under way.
        UserDefaults defaults(UserDefaults::standardFilePath());
        ASSERT_TRUE(defaults.setValue("Ballast", QByteArray(kBallastBytes, 'q')));
        ASSERT_TRUE(defaults.synchronize());
    }
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());

    QStringList acknowledged;
    for (int round = 1; round <= kRounds; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        ApplicationUnderTest application(m_bus.address());
        ASSERT_TRUE(application.start()) << application.log().toStdString();

        const QbResult listed = runQb({"list-items"}, m_bus.address());
        ASSERT_EQ(listed.exitCode, 0) << listed.standardError.toStdString();
        for (const QString& path : std::as_const(acknowledged))
            EXPECT_TRUE(listed.standardOutput.contains(("  - File: " + path + "\n").toUtf8()))
                << path.toStdString() << " is lost:\n"
                << listed.standardOutput.toStdString();

        const QString path = files.filePath(QString("file-%1.txt").arg(round));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        const QbResult added = runQb({"add", path}, m_bus.address());
        ASSERT_TRUE(application.crash()) << application.log().toStdString();
        ASSERT_EQ(added.exitCode, 0) << added.standardOutput.toStdString() << added.standardError.toStdString();
        ASSERT_EQ(added.standardOutput.toStdString(), "Successfully added 1 file to Drop Bar\n");
        acknowledged.append(path);
    }
    EXPECT_EQ(PreparedHome::storedDropBars().size(), kRounds);
}

} // namespace
