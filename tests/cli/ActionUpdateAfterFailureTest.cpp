/*
 * Starts the application on the test's session bus, runs an action that fails on purpose from the
 * command line, and reads in the application's log whether an update was offered. A local server
 * provides the list of versions, which holds either a newer version or the installed one. The
 * server address, the grid and the action file are all written before the application starts.
 */
#include "ApplicationUnderTest.h"
#include "PreparedHome.h"
#include "QbRunner.h"
#include "platform/os/UserDefaults.h"
#include "support/LocalHttpServer.h"
#include "support/SessionBusTest.h"
#include "support/TemporaryHome.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// The version 1.0 in this header is what the served 1.1 or 1.0 is measured against, and the served
// lines repeat its UniqueID. The raise makes every click fail.
const char kBrokenAction[] = R"(# Quillbin Action Info
# Name: Broken
# Description: Test action: breaks on every run, until its update.
# Handles: Files
# Events: Clicked, Dragged
# Creator: Quillbin tests
# URL: https://velmora.com/quillbin
# Version: 1.0
# UniqueID: com.velmora.tests.broken

def clicked
  raise 'this version always fails'
end
)";

struct ServedCase
{
    const char* name;
    // The whole answer for versions.txt: a line of tab-separated fields that starts with the
    // action's name, version and UniqueID.
    QByteArray versions;
    bool offered;
};

class ActionUpdateAfterFailureTest : public SessionBusTest, public testing::WithParamInterface<ServedCase>
{
};

// A user's action that fails makes the running application look for a newer version of it: it
// offers the update when the server has one, and says nothing when it has not.
TEST_P(ActionUpdateAfterFailureTest, OffersTheServersNewerVersion)
{
    TemporaryHome home;
    const QByteArray versions = GetParam().versions;
    LocalHttpServer server([versions](const LocalHttpServer::Request& request) {
        // The prefix ends in a question mark, so the list is served only to a request with a
        // query. Other targets get a 404.
        if (request.target.startsWith("/actions/quillbin4-actions-zipped/versions.txt?"))
            return LocalHttpServer::Answer {200, versions};
        return LocalHttpServer::Answer {404, "Not Found"};
    });
    ASSERT_TRUE(UserDefaults::standardUserDefaults().setValue("ActionServerAddress", server.address()));
    ASSERT_TRUE(PreparedHome::writeGrid(home, {{"Broken", "Broken"}}));
    ASSERT_TRUE(QDir().mkpath(home.supportFolder() + "/Actions"));
    QFile action(home.supportFolder() + "/Actions/Broken.quillbin");
    ASSERT_TRUE(action.open(QIODevice::WriteOnly));
    action.write(kBrokenAction);
    action.close();
    ApplicationUnderTest application(m_bus.address());
    ASSERT_TRUE(application.start()) << application.log().toStdString();

    const QbResult result = runQb({"run", "Broken", "clicked"}, m_bus.address());
    // The failure inside the action has to reach the command line as its exit code.
    EXPECT_EQ(result.exitCode, 1);
    const QString checked
        = QStringLiteral("Action update check found %1 newer versions").arg(GetParam().offered ? 1 : 0);
    // Waited for in both cases. Without this line in the log, a missing offer could just mean that
    // the check had not finished.
    ASSERT_TRUE(waitFor([&] { return application.log().contains(checked); })) << application.log().toStdString();
    // The check logs what it found before it offers the update.
    const auto offered = [&] {
        return application.log().contains("Showing the alert \"Action Update Available\"");
    };
    // An expected offer may still be on its way after the result line, so it is waited for, while
    // an unwanted one is looked for once.
    if (GetParam().offered)
        EXPECT_TRUE(waitFor(offered)) << application.log().toStdString();
    else
        EXPECT_FALSE(offered()) << application.log().toStdString();
    // Counts alerts of every title, so the action's failure must not raise one of its own either.
    EXPECT_EQ(application.log().count("Showing the alert"), GetParam().offered ? 1 : 0)
        << application.log().toStdString();
    EXPECT_TRUE(application.stop()) << application.log().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Servers,
    ActionUpdateAfterFailureTest,
    testing::Values(ServedCase {"Newer", "Broken\t1.1\tcom.velmora.tests.broken\tmd5\tFixed.\n", true},
                    ServedCase {"SameVersion", "Broken\t1.0\tcom.velmora.tests.broken\tmd5\tBroken.\n", false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
