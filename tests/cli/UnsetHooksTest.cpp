#include "ApplicationUnderTest.h"
#include "PreparedHome.h"
#include "QbRunner.h"
#include "support/FakeNotificationServer.h"
#include "support/SessionBusTest.h"
#include "support/TemporaryHome.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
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

class UnsetHooksTest : public SessionBusTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SessionBusTest::SetUp());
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

    // Stops the application: no hook it called may have been unset, not even one whose feature is
    // under way. Told by their category, so that a change to the warning's wording cannot hide them.
    void expectNoUnsetHookCalled()
    {
        EXPECT_TRUE(m_application.stop()) << m_application.log().toStdString();
        static const QRegularExpression hookMessage("^\\[\\w+\\] quillbin\\.hook: .*$",
                                                    QRegularExpression::MultilineOption);
        QStringList unset;
        QRegularExpressionMatchIterator match = hookMessage.globalMatch(m_application.log());
        while (match.hasNext())
            unset.append(match.next().captured());
        EXPECT_TRUE(unset.isEmpty()) << unset.join('\n').toStdString();
    }

    TemporaryHome m_home;
    std::unique_ptr<FakeNotificationServer> m_notifications;
    QTemporaryDir m_files;
    ApplicationUnderTest m_application {m_bus.address()};
};

// A first launch runs every start-up step: the first grid, the promotion and the introduction.
TEST_F(UnsetHooksTest, AFirstLaunchAndTheDropBarCommandsCallNoUnsetHook)
{
    ASSERT_TRUE(m_application.start()) << m_application.log().toStdString();
    ASSERT_TRUE(waitFor([&] { return m_application.log().contains("Start-up sequence finished"); }));

    expectQb({"add", "one.txt", "two.txt"}, "Successfully added 2 files to Drop Bar\n");
    expectQb({"rename", "0", "Report"}, "Successfully renamed stack at index 0 to \"Report\".\n");
    expectQb({"lock", "0"}, "Successfully locked stack at index 0.\n");
    expectQb({"unlock", "0"}, "Successfully unlocked stack at index 0.\n");
    expectQb({"remove", "1"}, "Successfully removed stack at index 1.\n");
    expectQb({"clear"}, "Successfully cleared Drop Bar items\n");

    expectNoUnsetHookCalled();
}

TEST_F(UnsetHooksTest, RunsOfShippedAndUserActionsCallNoUnsetHook)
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
    expectQb({"run", "Fail", "clicked"}, "Error: Check Action Console for error output\n", 1);
    expectQb({"run", "Park", "dragged", "one.txt"}, "parked\n");
    // The Drop Bar's hook carried the script's files into a stack of their own.
    const QString parked = "\nCurrent Drop Bar Items:\n0: one.txt:\n  - File: " + m_files.filePath("one.txt") + "\n\n";
    EXPECT_TRUE(waitFor([&] {
        return QString::fromUtf8(runQb({"list-items"}, m_bus.address()).standardOutput) == parked;
    })) << m_application.log().toStdString();

    expectNoUnsetHookCalled();
}

} // namespace
