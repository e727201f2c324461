/*
 * Checks the login panes without a controller: what they answer when a value is missing, what they
 * save and how they show a folder. A harness builds a pane by name over given content, types into
 * its fields by outlet name and writes alerts, results and the final content to a transcript. Most
 * checks compare that whole text, so an additional alert or a changed value fails as well. The
 * panes have to be registered before a harness can find them, which each suite or test does for
 * itself.
 */
#include "action_editing/panes/LoginPanes.h"

#include "engine/catalogue/OptionsPane.h"
#include "engine/catalogue/OptionsPaneRegistry.h"
#include "support/PaneHarness.h"

#include <QDir>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

// One row of the table: the pane, the content it opens with, what is then typed and the exact
// transcript expected after validation.
struct CheckCase
{
    // Also the suffix of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    QString pane;
    QVariantMap content;
    // Outlet name to the text typed into it.
    QMap<QString, QString> typed;
    QString transcript;
};

class LoginPaneChecks : public ::testing::TestWithParam<CheckCase>
{
protected:
    // Runs once before the first case, not before each one.
    static void SetUpTestSuite() { LoginPanes::registerPanes(); }
};

TEST_P(LoginPaneChecks, GiveTheirMessageForTheFirstMissingValue)
{
    const CheckCase& row = GetParam();
    PaneHarness harness(row.pane, row.content);
    // The map hands out its fields in key order, not in the order written in the table:
    // passwordField is filled before usernameField.
    for (auto typed = row.typed.cbegin(); typed != row.typed.cend(); ++typed)
        ASSERT_TRUE(harness.setField(typed.key(), typed.value())) << typed.key().toStdString();
    harness.validate();
    EXPECT_EQ(harness.transcript(), row.transcript);
}

// Rows with several values missing pin the order of the checks: with nothing entered, Login asks
// for the username and says nothing of the password. LoginFieldEmptied shows that clearing a field
// removes its key from the content instead of leaving an empty string. The folder is given as
// content because it is not a text field.
INSTANTIATE_TEST_SUITE_P(
    Panes,
    LoginPaneChecks,
    ::testing::Values(
        CheckCase {"LoginEmpty",
                   "Login",
                   {},
                   {},
                   "alert: You must enter a username for this action.\nvalidate: fail\ncontent: {}"},
        CheckCase {"LoginNoPassword",
                   "Login",
                   {},
                   {{"usernameField", "alice"}},
                   "alert: You must enter a password for this action.\nvalidate: fail\n"
                   "content: {\"username\":\"alice\"}"},
        CheckCase {"LoginComplete",
                   "Login",
                   {},
                   {{"usernameField", "alice"}, {"passwordField", "s3cr3t"}},
                   "validate: pass\ncontent: {\"password\":\"s3cr3t\",\"username\":\"alice\"}"},
        CheckCase {"LoginFieldEmptied",
                   "Login",
                   {{"username", "alice"}, {"password", "s3cr3t"}},
                   {{"usernameField", ""}},
                   "alert: You must enter a username for this action.\nvalidate: fail\n"
                   "content: {\"password\":\"s3cr3t\"}"},
        CheckCase {"UsernameAPIKeyNoKey",
                   "UsernameAPIKey",
                   {},
                   {{"usernameField", "alice"}},
                   "alert: You must enter a API Key for this action.\nvalidate: fail\n"
                   "content: {\"username\":\"alice\"}"},
        CheckCase {"APIKeyEmpty",
                   "APIKey",
                   {},
                   {},
                   "alert: You must enter a API Key for this action.\nvalidate: fail\ncontent: {}"},
        CheckCase {"ShortIOEmpty",
                   "ShortIO",
                   {},
                   {},
                   "alert: You must enter a API Key for this action.\nvalidate: fail\ncontent: {}"},
        CheckCase {"ShortIONoDomain",
                   "ShortIO",
                   {},
                   {{"apiKeyField", "k3y"}},
                   "alert: You must enter a domain for this action.\nvalidate: fail\ncontent: {\"api_key\":\"k3y\"}"},
        CheckCase {"InstagramNoUsername",
                   "InstagramDownloader",
                   {{"path", "/srv/downloads"}},
                   {},
                   "alert: You must enter a username for this action.\nvalidate: fail\n"
                   "content: {\"path\":\"/srv/downloads\"}"},
        CheckCase {"InstagramNoFolder",
                   "InstagramDownloader",
                   {},
                   {{"usernameField", "alice"}, {"passwordField", "s3cr3t"}},
                   "alert: You must select a destination folder.\nvalidate: fail\n"
                   "content: {\"password\":\"s3cr3t\",\"username\":\"alice\"}"}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

// With a username but no password, saving still succeeds, yet the username is left out of the
// saved values and of the pane's content; the unrelated path stays.
TEST(LoginPaneSave, HalfALoginIsDroppedWholeAndNothingReachesTheKeyring)
{
    LoginPanes::registerPanes();
    PaneHarness harness("Login", {{"path", "/srv/uploads"}});
    ASSERT_TRUE(harness.setField("usernameField", "alice"));
    EXPECT_TRUE(harness.save());
    EXPECT_EQ(harness.transcript(), "save: ok {\"path\":\"/srv/uploads\"}\ncontent: {\"path\":\"/srv/uploads\"}");
}

// A leading "~" is expanded for display, an absolute path is shown unchanged, and without a path
// the label holds a prompt.
TEST(LoginPaneFolder, TheDownloaderShowsItsFolderWithTheHomeFolderSpelledOut)
{
    LoginPanes::registerPanes();
    const struct
    {
        QVariantMap content;
        QString shown;
    } rows[] = {{{{"path", "~/Downloads"}}, QDir::homePath() + "/Downloads"},
                {{{"path", "/srv/downloads"}}, "/srv/downloads"},
                {{}, "Select a destination folder"}};
    // A new harness for each row, so no label text carries over from the row before.
    for (const auto& row : rows) {
        PaneHarness harness("InstagramDownloader", row.content);
        const QLabel* label = harness.pane().view()->findChild<QLabel*>("folderName");
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), row.shown);
    }
}

} // namespace
