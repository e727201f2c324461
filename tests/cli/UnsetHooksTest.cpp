#include "ApplicationUnderTest.h"
#include "PreparedHome.h"
#include "QbRunner.h"
#include "support/FakeNotificationServer.h"
#include "support/PrivateSessionBus.h"
#include "support/TemporaryHome.h"
#include "support/UnfilledHooks.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>

namespace {

// A user's action whose run parks its files in the Drop Bar, as a script's "Complete_Add_Dropbar" does.
const char kParkAction[] = R"(# Quillbin Action Info
# Name: Park
# Description: Test action: puts the dropped files in the Drop Bar.
# Handles: Files
# Events: Dragged
# Creator: Quillbin tests
# URL: https://velmora.com/quillbin

def dragged
  Quillbin.add_to_dropbar(Quillbin.items)
  Quillbin.text('parked')
end
)";

class UnsetHooksTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_bus.address().isEmpty()) << "dbus-daemon did not start";
        // The desktop's notification server, which hears of every stack added to the Drop Bar.
        m_notifications = std::make_unique<FakeNotificationServer>(m_bus.connect("notifications"));
        ASSERT_TRUE(m_notifications->isRegistered());
        ASSERT_TRUE(m_files.isValid());
        for (const char* name : {"one.txt", "two.txt"}) {
            QFile file(m_files.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }

    void expectQb(const QStringList& arguments, const QString& standardOutput, int exitCode = 0)
    {
        const QbResult result = runQb(arguments, m_bus.address(), m_files.path());
        const std::string command = "qb " + arguments.join(' ').toStdString();
        EXPECT_EQ(QString::fromUtf8(result.standardOutput).toStdString(), standardOutput.toStdString()) << command;
        EXPECT_EQ(result.exitCode, exitCode) << command;
    }

    // Stops the application and names the hooks its log says were called unset.
    QSet<QString> unsetHooksCalled()
    {
        EXPECT_TRUE(m_application.stop()) << m_application.log().toStdString();
        static const QRegularExpression warning("Hook (\\S+) called before anything set it");
        QSet<QString> names;
        QRegularExpressionMatchIterator match = warning.globalMatch(m_application.log());
        while (match.hasNext())
            names.insert(match.next().captured(1));
        return names;
    }

    void expectOnlyHooksOfLaterWorkUnset()
    {
        const QSet<QString> unset = unsetHooksCalled();
        // Features not built yet are always asked for something, so an empty set means the warning's
        // wording has changed under this test, not that every hook is filled.
        EXPECT_FALSE(unset.isEmpty()) << m_application.log().toStdString();
        for (const QString& name : unset)
            EXPECT_TRUE(UnfilledHooks::names().contains(name)) << "unset hook called: " << name.toStdString();
    }

    TemporaryHome m_home;
    PrivateSessionBus m_bus;
    std::unique_ptr<FakeNotificationServer> m_notifications;
    QTemporaryDir m_files;
    ApplicationUnderTest m_application {m_bus.address()};
};

// A first launch runs every start-up step: the first grid, the promotion and the introduction.
TEST_F(UnsetHooksTest, AFirstLaunchAndTheDropBarCommandsCallNoHookThatShouldBeFilled)
{
    ASSERT_TRUE(m_application.start()) << m_application.log().toStdString();
    ASSERT_TRUE(waitFor([&] { return m_application.log().contains("Start-up sequence finished"); }));

    expectQb({"add", "one.txt", "two.txt"}, "Successfully added 2 files to Drop Bar\n");
    expectQb({"rename", "0", "Report"}, "Successfully renamed stack at index 0 to \"Report\".\n");
    expectQb({"lock", "0"}, "Successfully locked stack at index 0.\n");
    expectQb({"unlock", "0"}, "Successfully unlocked stack at index 0.\n");
    expectQb({"remove", "1"}, "Successfully removed stack at index 1.\n");
    expectQb({"clear"}, "Successfully cleared Drop Bar items\n");

    expectOnlyHooksOfLaterWorkUnset();
}

TEST_F(UnsetHooksTest, RunsOfShippedAndUserActionsCallNoHookThatShouldBeFilled)
{
    ASSERT_TRUE(PreparedHome::writeGrid(
        m_home, {{"Template", "Custom Action Ruby Template"}, {"Park", "Park"}, {"Fail", "Fail"}}));
    ASSERT_TRUE(PreparedHome::installFixtureActions(m_home));
    QFile park(m_home.supportFolder() + "/Actions/Park.quillbin");
    ASSERT_TRUE(park.open(QIODevice::WriteOnly));
    park.write(kParkAction);
    park.close();
    ASSERT_TRUE(m_application.start()) << m_application.log().toStdString();

    expectQb({"run", "Template", "dragged", "hello"}, "hello\n");
    expectQb({"run", "Template", "dragged", "one.txt", "two.txt"}, "one.txt\ntwo.txt\n");
    expectQb({"run", "Fail", "clicked"}, "Error: Check Debug Console for error output\n", 1);
    expectQb({"run", "Park", "dragged", "one.txt"}, "parked\n");
    // The Drop Bar's hook carried the script's files into a stack of their own.
    const QString parked = "\nCurrent Drop Bar Items:\n0: one.txt:\n  - File: " + m_files.filePath("one.txt") + "\n\n";
    EXPECT_TRUE(waitFor([&] {
        return QString::fromUtf8(runQb({"list-items"}, m_bus.address()).standardOutput) == parked;
    })) << m_application.log().toStdString();

    expectOnlyHooksOfLaterWorkUnset();
}

} // namespace
