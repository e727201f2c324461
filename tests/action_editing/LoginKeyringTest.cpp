/*
 * Checks that a login typed into the options pane, or an API key held among an action's stored
 * values, ends up in the keyring and not in the database row, and is still there when the action
 * runs. The login test goes through the whole path: fill the fields, validate, save the options,
 * create the row, then read the keyring, the row and the task description. The API key tests start
 * from a row that still holds the key and use it in one of three ways. Keyring items are read back
 * through a separate command line program, so the result does not depend on the code under test.
 */
#include "action_editing/ActionOptionsController.h"
#include "action_editing/panes/LoginPanes.h"
#include "engine/database/GridDatabase.h"
#include "engine/database/GridTestHome.h"
#include "engine/gridaction/GridAction.h"
#include "engine/task/Task.h"
#include "support/KeyringCalls.h"
#include "support/WaitFor.h"

#include <QLineEdit>
#include <QProcess>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// What the keyring holds for the service and user, as any other program reads it.
QString secretToolLookup(const QString& service, const QString& user)
{
    QProcess tool;
    tool.start("secret-tool", {"lookup", "server", service, "user", user});
    // A tool that cannot start, does not finish in time or finds no such item gives "(none)", so a
    // comparison with the expected secret fails instead of blocking the test.
    if (!tool.waitForFinished() || tool.exitCode() != 0)
        return "(none)";
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// Describes the action as a click on it would, waiting for the answer that arrives by callback. An
// empty result means either that no answer came in time or that the answer itself was empty;
// callers treat both as failure.
std::optional<QString> runDescription(const GridActionPtr& action)
{
    const TaskPtr task = Task::create();
    task->setGridAction(action);
    task->setEvent("clicked");
    // The outer optional tells whether the callback has run, the inner one is what it delivered.
    // The callback shares ownership, so an answer that comes after the wait has given up still
    // writes to live memory.
    auto answer = std::make_shared<std::optional<std::optional<QString>>>();
    task->generateTaskDescription(false,
                                  [answer](const std::optional<QString>& description) { *answer = description; });
    if (!waitFor([&answer] { return answer->has_value(); }))
        return std::nullopt;
    return **answer;
}

class LoginKeyring : public ::testing::Test
{
protected:
    // The pane must be registered before a controller is asked to show it by name.
    void SetUp() override { LoginPanes::registerPanes(); }

    GridTestHome m_grid;
};

TEST_F(LoginKeyring, ASavedLoginKeepsItsPasswordInTheKeyringAndRunsWithIt)
{
    // The option names the pane the controller builds for this action type.
    GridTestHome::writeUserAction("Test Login Upload", {"OptionsNIB: Login"});
    auto action = std::make_shared<GridAction>();
    action->setName("Uploads");
    action->setType("Test Login Upload");
    action->setCategory(GridAction::kActionsCategory);
    QWidget contentView;
    new QVBoxLayout(&contentView);
    ActionOptionsController host(&contentView);
    host.setGridAction(action);
    host.showOptionsForActionFile(action->actionFile(), ActionConfigType::Add);
    auto* username = contentView.findChild<QLineEdit*>("usernameField");
    auto* password = contentView.findChild<QLineEdit*>("passwordField");
    ASSERT_TRUE(username && password);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    username->setText("alice");
    password->setText("s3cr3t");

    ASSERT_TRUE(host.validateFields());
    ASSERT_TRUE(host.saveOptions(*action));
    // The row is created only after saveOptions has put the pane's values into the action.
    const std::optional<qint64> id = action->createWithReload(false);
    ASSERT_TRUE(id);

    EXPECT_EQ(secretToolLookup("Quillbin Login", "alice"), "s3cr3t");
    const GridActionPtr readBack = m_grid.database().getGridActionWithId(*id);
    ASSERT_TRUE(readBack);
    // The whole map is compared, so a password left among the values would fail here.
    EXPECT_EQ(readBack->extraVariables(), (QVariantMap {{"username", "alice"}}));
    // The action read back has no password of its own, so the one in the description must come
    // from elsewhere than the row.
    const std::optional<QString> description = runDescription(readBack);
    ASSERT_TRUE(description);
    EXPECT_TRUE(description->contains("VARIABLE: \"password\" \"czNjcjN0\"\n")) << description->toStdString();
    EXPECT_TRUE(description->contains("VARIABLE: \"username\" \"alice\""));
    KeyringCalls::remove("Quillbin Login", "alice");
}

// How the action is first used after an older build kept its API key among the option values.
enum class FirstUse { Save, Run, Update };

// Each case starts from a row with the API key among its values and no matching keyring item.
class LegacyApiKey : public ::testing::TestWithParam<FirstUse>
{
protected:
    void SetUp() override
    {
        LoginPanes::registerPanes();
        // An item left by an earlier run would let the final lookup succeed without any move.
        KeyringCalls::remove("Quillbin API Key", m_actionName);
        GridTestHome::writeUserAction(m_actionName, {"OptionsNIB: APIKey"});
        // Written straight to the database, past the pane, so that the key really lies in the row.
        const std::optional<qint64> id = m_grid.database().addAction(GridTestHome::actionDict("Shorten", m_actionName),
                                                                     {{"api_key", "k3y-0ld"}, {"domain_choice", "1"}});
        ASSERT_TRUE(id);
        m_id = *id;
    }
    void TearDown() override { KeyringCalls::remove("Quillbin API Key", m_actionName); }

    // Reads the row afresh on each call. A lost row gives a marker map without "api_key": the wait
    // below then ends at once and the comparison after it fails, showing the marker.
    QVariantMap storedValues() const
    {
        const GridActionPtr row = m_grid.database().getGridActionWithId(m_id);
        return row ? row->extraVariables() : QVariantMap {{"missing", "row"}};
    }

    GridTestHome m_grid;
    // The keyring item is filed under this name, so the number of the case (Save 0, Run 1, Update
    // 2) keeps the cases apart.
    const QString m_actionName = QStringLiteral("Test Shortener %1").arg(int(GetParam()));
    qint64 m_id = 0;
};

TEST_P(LegacyApiKey, MovesToTheKeyringOnItsFirstRunOrSave)
{
    const GridActionPtr action = m_grid.database().getGridActionWithId(m_id);
    ASSERT_TRUE(action);
    if (GetParam() == FirstUse::Run) {
        const std::optional<QString> description = runDescription(action);
        ASSERT_TRUE(description);
        EXPECT_TRUE(description->contains("VARIABLE: \"api_key\" \"azN5LTBsZA==\"\n")) << description->toStdString();
    } else if (GetParam() == FirstUse::Update) {
        // As the grid does when it stores positions: the key must not be dropped before it is moved.
        ASSERT_TRUE(action->update());
    } else {
        QWidget contentView;
        new QVBoxLayout(&contentView);
        ActionOptionsController host(&contentView);
        host.setGridAction(action);
        host.showOptionsForActionFile(action->actionFile(), ActionConfigType::Edit);
        auto* key = contentView.findChild<QLineEdit*>("apiKeyField");
        ASSERT_TRUE(key);
        EXPECT_EQ(key->text(), "k3y-0ld");
        ASSERT_TRUE(host.validateFields());
        ASSERT_TRUE(host.saveOptions(*action));
        ASSERT_TRUE(action->update());
    }
    // The key may leave the row after the call that started the move has returned, hence the wait.
    // The other value, domain_choice, must survive it.
    EXPECT_TRUE(waitFor([this] { return !storedValues().contains("api_key"); }));
    EXPECT_EQ(storedValues(), (QVariantMap {{"domain_choice", "1"}}));
    EXPECT_EQ(secretToolLookup("Quillbin API Key", m_actionName), "k3y-0ld");
}

// Gives the cases readable names in place of their index; GoogleTest allows only letters, digits
// and underscores here.
std::string firstUseName(const ::testing::TestParamInfo<FirstUse>& info)
{
    switch (info.param) {
    case FirstUse::Save:
        return "FirstSave";
    case FirstUse::Run:
        return "FirstRun";
    case FirstUse::Update:
        return "FirstUpdate";
    }
    return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(Uses,
                         LegacyApiKey,
                         ::testing::Values(FirstUse::Save, FirstUse::Run, FirstUse::Update),
                         firstUseName);

} // namespace
