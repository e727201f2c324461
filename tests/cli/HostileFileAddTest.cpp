#include "ApplicationUnderTest.h"
#include "PreparedHome.h"
#include "QbRunner.h"
#include "support/FakeNotificationServer.h"
#include "support/HostileFiles.h"
#include "support/SessionBusTest.h"
#include "support/TemporaryHome.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>

namespace {

// How long a request may take once the application has taken a hostile file: it must still be
// answering, not merely alive.
constexpr int kAnswerMilliseconds = 1000;

using HostileFileAddTest = SessionBusTest;

// A named pipe that no one writes to, given to the running application as a file for the Drop Bar:
// its thumbnail must never open it, so the application stores it, keeps answering the command line
// at once and still quits when the session ends.
TEST_F(HostileFileAddTest, ANamedPipeAddedToTheDropBarLeavesTheApplicationAnswering)
{
    TemporaryHome home;
    const auto notifications = std::make_unique<FakeNotificationServer>(m_bus.connect("notifications"));
    ASSERT_TRUE(notifications->isRegistered());
    ASSERT_TRUE(PreparedHome::writeGrid(home, {}));
    ASSERT_TRUE(PreparedHome::writeDropBars({}));
    QTemporaryDir files;
    const QString pipe = files.filePath("pipe");
    ASSERT_TRUE(HostileFiles::makeNamedPipe(pipe));

    ApplicationUnderTest application(m_bus.address());
    ASSERT_TRUE(application.start()) << application.log().toStdString();

    const QbResult added = runQb({"add", pipe}, m_bus.address());
    EXPECT_EQ(added.exitCode, 0) << added.standardOutput.toStdString() << added.standardError.toStdString();
    EXPECT_EQ(added.standardOutput.toStdString(), "Successfully added 1 file to Drop Bar\n");

    const QbResult listed = runQb({"list-items"}, m_bus.address(), {}, kAnswerMilliseconds);
    ASSERT_EQ(listed.exitCode, 0) << listed.standardError.toStdString();
    EXPECT_TRUE(listed.standardOutput.contains(("  - File: " + pipe + "\n").toUtf8()))
        << listed.standardOutput.toStdString();
    EXPECT_TRUE(application.stop()) << application.log().toStdString();
}

} // namespace
