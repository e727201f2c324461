/*
 * Checks when saving an action's options writes to the keyring, when it deletes an old item and
 * what is left if the write fails. Each case puts a secret in the keyring, opens the pane through
 * the controller, changes the pane's content and saves. A store handed to the controller records
 * the calls it gets and passes them on, so a case can compare the calls made as well as the items
 * that result. Accounts are named after the case, and the table uses placeholders for them that
 * are filled in at run time.
 */
#include "action_editing/ActionOptionsController.h"
#include "action_editing/PaneSecretStore.h"
#include "engine/catalogue/OptionsPane.h"
#include "engine/catalogue/OptionsPaneRegistry.h"
#include "engine/database/GridDatabase.h"
#include "engine/database/GridTestHome.h"
#include "engine/gridaction/GridAction.h"
#include "engine/support/KeychainLoginPane.h"
#include "platform/gui/AlertHelper.h"
#include "support/KeyringCalls.h"
#include "support/WaitFor.h"

#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Registered for each test and unregistered after it; the action type's file refers to the pane by
// this name.
const QString kPaneName = QStringLiteral("QuillbinTestKeyringLogin");
const QString kActionType = QStringLiteral("Test Keyring Uploader");
const QString kService = QStringLiteral("Quillbin Login");

// Writes to the real keyring and records each call, or fails every store as a locked keyring does.
class RecordingSecretStore : public PaneSecretStore
{
public:
    void storePassword(const QString& service,
                       const QString& account,
                       const QString& secret,
                       QObject* context,
                       SecretStore::Completion done) override
    {
        // Recorded before the failure is decided, so a refused store still counts as a call; the
        // StoreFails case expects it in its list.
        stores.append(service + " / " + account + " / " + secret);
        if (!failStores)
            return PaneSecretStore::storePassword(service, account, secret, context, std::move(done));
        // The failure is delivered from the event loop after this method has returned, as an
        // asynchronous answer would be, and is dropped if the context object is destroyed first. A
        // caller that needs the result has to let events run until it arrives.
        QMetaObject::invokeMethod(
            context,
            [done] {
                done({SecretStore::Result::Status::Failed, {}, "The keyring is locked."});
            },
            Qt::QueuedConnection);
    }
    void deletePassword(const QString& service,
                        const QString& account,
                        QObject* context,
                        SecretStore::Completion done) override
    {
        // Deletes go through even when stores are set to fail, so a delete after a failed store
        // would show both here and in the keyring.
        deletes.append(service + " / " + account);
        PaneSecretStore::deletePassword(service, account, context, std::move(done));
    }

    // One entry per call, in call order, as "service / account / secret"; the deletes have no
    // secret part.
    QStringList stores;
    QStringList deletes;
    bool failStores = false;
};

// One save: the change made in the pane, the conditions around it and everything expected
// afterwards.
struct SecretCase
{
    const char* name;
    ActionConfigType configType;
    // What the user changes in the pane's content; a null value removes the key.
    QVariantMap edits;
    // Stores a second action with the same username, so that the old keyring item is still in use
    // after the edited action moves away from it.
    bool anotherActionSharesTheItem;
    bool storeFails;
    // Calls to the store, with "ACCOUNT" for the case's own user and "OTHER" for its second one.
    QStringList stores;
    QStringList deletes;
    // The expected result of saveOptions. When it is false, savedValues is not looked at and the
    // action must keep the values it had.
    bool saved;
    QVariantMap savedValues;
    // The keyring items after saving (account to secret).
    QVariantMap keyringAfter;
};

QString named(QString text, const QString& account, const QString& other)
{
    return text.replace("ACCOUNT", account).replace("OTHER", other);
}

// Provides the pane, the action type and two accounts for each case, and removes both keyring
// items afterwards whether or not the case used them.
class PaneSecrets : public ::testing::TestWithParam<SecretCase>
{
protected:
    void SetUp() override
    {
        // The case name in the account keeps one case from seeing another's keyring items.
        m_account = QStringLiteral("alice-%1@example.org").arg(GetParam().name);
        m_other = QStringLiteral("bob-%1@example.org").arg(GetParam().name);
        OptionsPaneRegistry::registerPane(kPaneName, [] { return std::make_unique<KeychainLoginPane>(kService); });
        GridTestHome::writeUserAction(kActionType, {"OptionsNIB: " + kPaneName});
    }
    void TearDown() override
    {
        KeyringCalls::remove(kService, m_account);
        KeyringCalls::remove(kService, m_other);
        OptionsPaneRegistry::unregisterPane(kPaneName);
    }

    // Adds a row that holds only the username, as an action whose password is in the keyring does,
    // and returns it as read back from the database. The check on the id does not stop the test,
    // since GoogleTest's fatal assertions cannot be used in a function that returns a value; the
    // caller asserts on the pointer instead.
    GridActionPtr storedAction(const QString& name)
    {
        const std::optional<qint64> id
            = m_grid.database().addAction(GridTestHome::actionDict(name, kActionType), {{"username", m_account}});
        EXPECT_TRUE(id);
        return id ? m_grid.database().getGridActionWithId(*id) : nullptr;
    }

    GridTestHome m_grid;
    QString m_account;
    QString m_other;
};

TEST_P(PaneSecrets, KeepTheSecretInTheKeyringOnlyWhenItChanged)
{
    const SecretCase& row = GetParam();
    const bool editing = row.configType == ActionConfigType::Edit;
    // Stored directly and not through the recording store, so it does not appear among the calls
    // compared below. It has to be there before the pane opens and looks for it.
    ASSERT_TRUE(KeyringCalls::store(kService, m_account, "s3cr3t").ok());
    const GridActionPtr action = editing ? storedAction("Uploads") : std::make_shared<GridAction>();
    ASSERT_TRUE(action);
    // A new action has no type yet, and its action file is asked for below.
    if (!editing)
        action->setType(kActionType);
    if (row.anotherActionSharesTheItem) {
        ASSERT_TRUE(storedAction("Backups"));
    }

    AlertRecorder alerts;
    // Shared with the controller, so the test can read the recorded calls after the save.
    auto store = std::make_shared<RecordingSecretStore>();
    store->failStores = row.storeFails;
    QWidget contentView;
    new QVBoxLayout(&contentView);
    ActionOptionsController host(&contentView, store);
    host.setGridAction(action);
    host.showOptionsForActionFile(action->actionFile(), row.configType);
    OptionsPane* pane = host.optionsViewController();
    ASSERT_TRUE(pane);
    if (editing) {
        // The pane gets the password from the keyring some time after it is shown. Content taken
        // earlier would lack it, and every editing case would then look like one where the user
        // had cleared the password. A new action has no stored username to look up, so there is
        // nothing to wait for.
        ASSERT_TRUE(waitFor([pane] { return pane->content().contains("password"); }));
    }

    // The edits are made on a copy of the full content, which is then set as a whole, so whatever
    // a case does not mention keeps its loaded value. In AccountChange only the username changes
    // and the loaded s3cr3t goes along to the new account.
    QVariantMap content = pane->content();
    for (auto edit = row.edits.cbegin(); edit != row.edits.cend(); ++edit) {
        if (edit.value().isNull())
            content.remove(edit.key());
        else
            content.insert(edit.key(), named(edit.value().toString(), m_account, m_other));
    }
    pane->setContent(content);
    // Taken just before saving: a failed save must leave exactly these values.
    const QVariantMap valuesBefore = action->extraVariables();

    EXPECT_EQ(host.saveOptions(*action), row.saved);

    QStringList stores;
    for (const QString& call : row.stores)
        stores.append(named(call, m_account, m_other));
    QStringList deletes;
    for (const QString& call : row.deletes)
        deletes.append(named(call, m_account, m_other));
    // Whole lists are compared, so a needless store of an unchanged secret fails the case as
    // surely as a missing one.
    EXPECT_EQ(store->stores, stores);
    EXPECT_EQ(store->deletes, deletes);
    QVariantMap savedValues;
    for (auto value = row.savedValues.cbegin(); value != row.savedValues.cend(); ++value)
        savedValues.insert(value.key(), named(value.value().toString(), m_account, m_other));
    EXPECT_EQ(action->extraVariables(), row.saved ? savedValues : valuesBefore);
    // The keyring takes its calls in turn: once these reads are answered, every call before them is.
    for (const QString& account : {m_account, m_other}) {
        const QString key = account == m_account ? "ACCOUNT" : "OTHER";
        const SecretStore::Result found = KeyringCalls::read(kService, account);
        // An item that is not found reads as an empty string, and so does an account missing from
        // keyringAfter. Leaving ACCOUNT out of the map in AccountChange therefore demands that the
        // old item is gone.
        EXPECT_EQ(found.ok() ? found.secret : QString(), row.keyringAfter.value(key).toString()) << key.toStdString();
    }
    // A failed store must give a single alert that names the account being written, here the new
    // one, and the reason the store gave.
    if (row.storeFails) {
        ASSERT_EQ(alerts.alerts().size(), 1u);
        EXPECT_EQ(alerts.alerts().at(0).style, AlertHelper::Style::Critical);
        EXPECT_EQ(alerts.alerts().at(0).title, "Error saving to keyring");
        EXPECT_EQ(alerts.alerts().at(0).message,
                  named("Failed to store login for service Quillbin Login with account OTHER in keyring.\n\n"
                        "The keyring is locked.",
                        m_account, m_other));
        // The row is read again because the check above covers only the action in memory; the
        // database must still hold the old username too.
        const GridActionPtr stored = m_grid.database().getGridActionWithId(action->aId());
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->extraVariables(), (QVariantMap {{"username", m_account}}));
    } else {
        EXPECT_TRUE(alerts.alerts().empty());
    }
}

// A null value, which the edit loop takes as an order to remove the key; an empty string would be
// inserted instead.
const QVariant kRemoved;

// A changed account stores the secret under the new name and deletes the old item, unless another
// action still uses it, as in SharedItem. A removed password leaves the keyring as it was. Adding
// makes no delete, although an item for ACCOUNT exists, because the new action was not using it.
// In StoreFails the old item must not be deleted, since it is then the sole copy of the secret.
INSTANTIATE_TEST_SUITE_P(Saves,
                         PaneSecrets,
                         ::testing::Values(SecretCase {"Unchanged",
                                                       ActionConfigType::Edit,
                                                       {},
                                                       false,
                                                       false,
                                                       {},
                                                       {},
                                                       true,
                                                       {{"username", "ACCOUNT"}},
                                                       {{"ACCOUNT", "s3cr3t"}}},
                                           SecretCase {"NewSecret",
                                                       ActionConfigType::Edit,
                                                       {{"password", "n3w"}},
                                                       false,
                                                       false,
                                                       {"Quillbin Login / ACCOUNT / n3w"},
                                                       {},
                                                       true,
                                                       {{"username", "ACCOUNT"}},
                                                       {{"ACCOUNT", "n3w"}}},
                                           SecretCase {"AccountChange",
                                                       ActionConfigType::Edit,
                                                       {{"username", "OTHER"}},
                                                       false,
                                                       false,
                                                       {"Quillbin Login / OTHER / s3cr3t"},
                                                       {"Quillbin Login / ACCOUNT"},
                                                       true,
                                                       {{"username", "OTHER"}},
                                                       {{"OTHER", "s3cr3t"}}},
                                           SecretCase {"SharedItem",
                                                       ActionConfigType::Edit,
                                                       {{"username", "OTHER"}},
                                                       true,
                                                       false,
                                                       {"Quillbin Login / OTHER / s3cr3t"},
                                                       {},
                                                       true,
                                                       {{"username", "OTHER"}},
                                                       {{"ACCOUNT", "s3cr3t"}, {"OTHER", "s3cr3t"}}},
                                           SecretCase {"EmptySecret",
                                                       ActionConfigType::Edit,
                                                       {{"password", kRemoved}},
                                                       false,
                                                       false,
                                                       {},
                                                       {},
                                                       true,
                                                       {{"username", "ACCOUNT"}},
                                                       {{"ACCOUNT", "s3cr3t"}}},
                                           SecretCase {"Adding",
                                                       ActionConfigType::Add,
                                                       {{"username", "OTHER"}, {"password", "n3w"}},
                                                       false,
                                                       false,
                                                       {"Quillbin Login / OTHER / n3w"},
                                                       {},
                                                       true,
                                                       {{"username", "OTHER"}},
                                                       {{"ACCOUNT", "s3cr3t"}, {"OTHER", "n3w"}}},
                                           SecretCase {"StoreFails",
                                                       ActionConfigType::Edit,
                                                       {{"username", "OTHER"}},
                                                       false,
                                                       true,
                                                       {"Quillbin Login / OTHER / s3cr3t"},
                                                       {},
                                                       false,
                                                       {},
                                                       {{"ACCOUNT", "s3cr3t"}}}),
                         [](const ::testing::TestParamInfo<SecretCase>& info) { return std::string(info.param.name); });

} // namespace
