// The action-name rule through both of its callers: the Develop Action dialog's checks and the
// installer's new name. A name one refuses the other refuses too.
#include "engine/develop/DevelopActionHeader.h"
#include "engine/develop/DevelopActionMaker.h"
#include "library/install/ActionFilesController.h"
#include "library/support/InstallTestEnvironment.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

struct NameCase
{
    // This becomes the last part of the test's name, so it must be unique among the rows and hold
    // just letters, digits and underscores, as GoogleTest requires.
    const char* label;
    QString name;
    bool plain;
};

class ActionNameRuleTest : public ::testing::TestWithParam<NameCase>
{
protected:
    InstallTestEnvironment env;
};

TEST_P(ActionNameRuleTest, TheDevelopChecksAndTheInstallerAgree)
{
    const NameCase& row = GetParam();

    DevelopActionHeader header;
    header.name = row.name;
    // Accepted rows must raise no alert at all, so the rest of the header has to pass the checks
    // and leave the name to decide the outcome.
    header.supportsClicks = true;
    EXPECT_EQ(DevelopActionMaker::passesChecks(header), row.plain);
    // Stops the test on a wrong count, because front() on an empty list below would be undefined.
    ASSERT_EQ(env.alerts.alerts().size(), row.plain ? 0u : 1u);
    if (!row.plain)
        EXPECT_EQ(env.alerts.alerts().front().title, "Action names cannot contain \"/\" or begin with \".\".");

    // An empty new name keeps the item's own, so the installer meets no empty name this way.
    if (row.name.isEmpty())
        return;
    // Drops the alert the dialog's check left for a refused name. Without this the count of one
    // below would see two.
    env.alerts.clear();
    // The bundle is called Tool throughout, so an entry named after the row proves that the new
    // name was used: "My.Action" must end up as "My.Action.qbbundle", its inner dot kept.
    env.installer().addActionBundleOrScriptWithPath(env.makeBundle("Tool.qbbundle", "Tool"), true, {}, row.name);
    ASSERT_TRUE(env.waitUntilIdle());
    EXPECT_EQ(env.userActionsEntries(), row.plain ? QStringList {row.name + ".qbbundle"} : QStringList {})
        << (env.alerts.alerts().empty() ? std::string() : env.alerts.alerts().front().message.toStdString());
    if (!row.plain) {
        ASSERT_EQ(env.alerts.alerts().size(), 1u);
        EXPECT_EQ(env.alerts.alerts().front().title, "Unable to Install Action");
    }
}

// The NUL is joined on as a QChar because a string literal converted to QString would end there
// and test plain "My". The long name comes to 159 characters with its extension.
INSTANTIATE_TEST_SUITE_P(Names,
                         ActionNameRuleTest,
                         ::testing::Values(NameCase {"Plain", "My Action", true},
                                           NameCase {"Empty", "", false},
                                           NameCase {"Nul", QString("My") + QChar(0) + "Action", false},
                                           NameCase {"Slash", "My/Action", false},
                                           NameCase {"Parent", "..", false},
                                           NameCase {"Dot", ".", false},
                                           NameCase {"Hidden", ".Action", false},
                                           NameCase {"DotInside", "My.Action", true},
                                           NameCase {"Long", QString(150, QChar('a')), true}),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
