/*
 * Tests how grid actions share a login kept in the desktop keyring. A user action with a login
 * pane is written for each test, grid actions of that type are stored, and the keyring is then
 * read through the action, through direct calls and through the secret-tool program. The tests
 * need a working keyring. Service name and account together identify an item, and the service is
 * new for each test.
 */
#include "../database/GridTestHome.h"
#include "engine/catalogue/OptionsPaneRegistry.h"
#include "engine/database/GridDatabase.h"
#include "engine/gridaction/GridAction.h"
#include "engine/support/KeychainLoginPane.h"
#include "platform/gui/AlertHelper.h"
#include "platform/os/DirectoryLocations.h"
#include "platform/os/SecretStore.h"
#include "support/KeyringCalls.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

const QString kPaneName = QStringLiteral("QuillbinTestLogin");
const QString kActionType = QStringLiteral("Test Login Uploader");

// A fresh keyring service per test, so no test sees another's items.
QString s_service;

class GridActionKeychain : public ::testing::Test
{
protected:
    // The service name must be set first, because the pane's factory reads the global whenever it
    // makes a pane. The action file then names that pane, which ties the action type to this
    // service.
    void SetUp() override
    {
        s_service = "Quillbin test uploads " + UUIDGenerator::uuid();
        OptionsPaneRegistry::registerPane(kPaneName, [] { return std::make_unique<KeychainLoginPane>(s_service); });
        GridTestHome::writeUserAction(kActionType, {"OptionsNIB: " + kPaneName});
    }
    void TearDown() override
    {
        // Also clears up when a test stopped halfway, as the keyring would otherwise keep the item
        // after the test run.
        KeyringCalls::remove(s_service, m_account);
        OptionsPaneRegistry::unregisterPane(kPaneName);
    }

    // Stores an action whose variables still include the password, and returns it as read back
    // from the database. It puts no item in the keyring, so a test that needs one stores it
    // itself.
    GridActionPtr storeUploader(const QString& name, const QString& secret)
    {
        auto action = std::make_shared<GridAction>();
        action->setName(name);
        action->setType(kActionType);
        action->setCategory(GridAction::kActionsCategory);
        // The configuration window's content still holds the secret when the action is saved.
        action->setExtraVariables({{"username", m_account}, {"password", secret}, {"server", "upload.example"}});
        const std::optional<qint64> id = action->createWithReload(false);
        EXPECT_TRUE(id);
        return id ? m_grid.database().getGridActionWithId(*id) : nullptr;
    }

    // Looks the item up from another process, so the result does not depend on the engine's own
    // keyring code. It returns the tool's exit code, or -1 if the tool did not finish.
    int lookUpWithSecretTool(QString* secret = nullptr) const
    {
        QProcess tool;
        tool.start("secret-tool", {"lookup", "server", s_service, "user", m_account});
        if (!tool.waitForFinished())
            return -1;
        if (secret)
            *secret = QString::fromUtf8(tool.readAllStandardOutput());
        return tool.exitCode();
    }

    // What the grid action hands over once the keyring has answered.
    static std::optional<QVariantMap> retrieved(const GridAction& action, bool showErrors, bool base64Encoded)
    {
        // The outer optional tells whether the callback has come, the inner one whether it brought
        // a login. It is shared with the callback, so an answer after the wait has given up still
        // has somewhere to go.
        auto answer = std::make_shared<std::optional<std::optional<QVariantMap>>>();
        action.retrieveKeychainPasswordShowingErrors(
            showErrors, base64Encoded, nullptr, [answer](const std::optional<QVariantMap>& login) { *answer = login; });
        // The answer must come later from the event loop and never from within the call itself.
        EXPECT_FALSE(answer->has_value()) << "answered before the call returned";
        EXPECT_TRUE(waitFor([&answer] { return answer->has_value(); }));
        // Folds the two levels into one, so a missing answer and a failed lookup both come out as
        // nullopt.
        return answer->value_or(std::nullopt);
    }

    GridTestHome m_grid;
    const QString m_account = QStringLiteral("alice@example.org");
};

// Both actions have the same service and account and so depend on one item. Removing the first
// must leave it for the second, and removing the second must delete it.
TEST_F(GridActionKeychain, AnItemSharedByTwoActionsGoesWithTheLastOfThem)
{
    const QString secret = "s3cr3t-" + UUIDGenerator::uuid();
    const GridActionPtr first = storeUploader("Uploads", secret);
    const GridActionPtr second = storeUploader("Backups", secret);
    ASSERT_TRUE(first && second);
    // Saving has to strip the password from the variables, although it was among them when the
    // action was created.
    EXPECT_FALSE(first->extraVariables().contains("password"));
    const SecretStore::Result stored = KeyringCalls::store(s_service, m_account, secret);
    ASSERT_TRUE(stored.ok()) << stored.error.toStdString();

    EXPECT_EQ(retrieved(*second, false, false), (QVariantMap {{"password", secret}}));
    // With the encoding flag set, the same password comes back as the Base64 form of its UTF-8
    // bytes.
    EXPECT_EQ(retrieved(*second, false, true),
              (QVariantMap {{"password", QString::fromLatin1(secret.toUtf8().toBase64())}}));

    ASSERT_TRUE(first->remove());
    // The keyring takes its calls in turn: once this read is answered, a deletion would have been.
    EXPECT_EQ(KeyringCalls::read(s_service, m_account).secret, secret);
    QString seen;
    EXPECT_EQ(lookUpWithSecretTool(&seen), 0);
    EXPECT_EQ(seen, secret);

    ASSERT_TRUE(second->remove());
    EXPECT_EQ(KeyringCalls::read(s_service, m_account).status, SecretStore::Result::Status::NotFound);
    // The tool now reports failure and prints nothing, so the text from the earlier lookup is
    // replaced by an empty one.
    EXPECT_NE(lookUpWithSecretTool(&seen), 0);
    EXPECT_EQ(seen, "");

    // Neither the database nor any journal beside it ever held the secret.
    const QFileInfo database(m_grid.databasePath());
    // The trailing wildcard also matches files whose names merely begin with the database's name,
    // as its journals do.
    const QStringList files
        = QDir(database.absolutePath()).entryList({database.fileName() + "*"}, QDir::Files | QDir::Hidden);
    // An empty list would let the loop below pass without having looked at anything.
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        QFile file(database.absolutePath() + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray contents = file.readAll();
        EXPECT_FALSE(contents.contains(secret.toUtf8())) << name.toStdString();
        EXPECT_FALSE(contents.contains(secret.toUtf8().toBase64())) << name.toStdString();
    }
}

TEST_F(GridActionKeychain, AMissingItemIsAnErrorTheUserSees)
{
    // This password is never put in the keyring, so the lookup has nothing to find.
    const GridActionPtr action = storeUploader("Uploads", "unused");
    ASSERT_TRUE(action);

    AlertRecorder alerts;
    EXPECT_EQ(retrieved(*action, true, false), std::nullopt);
    ASSERT_EQ(alerts.alerts().size(), 1u);
    EXPECT_EQ(alerts.alerts().at(0).title, "Error retrieving item from keyring");
    // Only the beginning is compared, since the text after the blank line is not fixed by this
    // test.
    EXPECT_TRUE(alerts.alerts().at(0).message.startsWith(
        QString("Failed to retrieve login from keyring for service %1 with account name %2.\n\n")
            .arg(s_service, m_account)));
    // The same failure with errors switched off still gives no login, but the number of alerts
    // stays at one.
    EXPECT_EQ(retrieved(*action, false, false), std::nullopt);
    EXPECT_EQ(alerts.alerts().size(), 1u);

    // A login without a password, or without an account, needs no item at all.
    action->extraVariables().insert("blank_password", "1");
    EXPECT_EQ(retrieved(*action, true, false), (QVariantMap {{"", ""}}));
    // Taken out again so that the next call succeeds because of the missing account alone.
    action->extraVariables().remove("blank_password");
    action->extraVariables().remove("username");
    EXPECT_EQ(retrieved(*action, true, false), (QVariantMap {{"", ""}}));
    EXPECT_EQ(alerts.alerts().size(), 1u);
}

} // namespace
