/*
 * Exercises SecretStore against the session's real keyring. The first test goes through the
 * KeyringCalls helpers, whose results it can check one after another, and compares them with what
 * secret-tool sees. The second calls the store directly to check when and in what order its
 * callbacks run. The last starts this program again without a usable bus, and expects failures and
 * no files.
 */
#include "platform/os/SecretStore.h"

#include "platform/os/DirectoryLocations.h"
#include "support/KeyringCalls.h"
#include "support/TemporaryHome.h"
#include "support/WaitFor.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using Status = SecretStore::Result::Status;

// The keyring entry exactly as another program of the desktop sees it, found by QtKeychain's
// attributes: "server" holds the service, "user" the account.
struct Lookup
{
    // -1 when secret-tool did not start or did not finish in time.
    int exitCode;
    QString secret;
};

Lookup lookUpWithSecretTool(const QString& service, const QString& account)
{
    QProcess tool;
    tool.start("secret-tool", {"lookup", "server", service, "user", account});
    if (!tool.waitForFinished())
        return {-1, {}};
    return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput())};
}

TEST(SecretStore, StoresReadsAndDeletesInTheSessionKeyring)
{
    TemporaryHome home;
    // A fresh service name per run keeps entries left by an earlier run from being found here.
    const QString service = "Quillbin test " + UUIDGenerator::uuid();
    const QString account = "alice@example.org";
    // Letters outside ASCII, quotes and shell characters show whether the secret is changed by
    // encoding or quoting on its way.
    const QString secret = QString::fromUtf8("pä$$ wörd ✓ \"'; --");

    const SecretStore::Result missing = KeyringCalls::read(service, account);
    EXPECT_EQ(missing.status, Status::NotFound) << missing.error.toStdString();

    ASSERT_TRUE(KeyringCalls::store(service, account, "first").ok());
    // Storing again under the same service and account has to replace "first", not fail or add a
    // second entry.
    const SecretStore::Result stored = KeyringCalls::store(service, account, secret);
    ASSERT_TRUE(stored.ok()) << stored.error.toStdString();

    const SecretStore::Result read = KeyringCalls::read(service, account);
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    EXPECT_EQ(read.secret, secret);
    const Lookup seen = lookUpWithSecretTool(service, account);
    EXPECT_EQ(seen.exitCode, 0);
    EXPECT_EQ(seen.secret, secret);
    // The service matches but the account does not, so a lookup by service alone would fail here.
    EXPECT_EQ(KeyringCalls::read(service, "bob").status, Status::NotFound);

    const SecretStore::Result deleted = KeyringCalls::remove(service, account);
    EXPECT_TRUE(deleted.ok()) << deleted.error.toStdString();
    EXPECT_EQ(KeyringCalls::read(service, account).status, Status::NotFound);
    EXPECT_EQ(lookUpWithSecretTool(service, account).secret, "");
}

// The keyring may take its time, or ask the user to unlock it first: a call returns at once, runs no
// event loop of its own in which the application's other work would run inside it, and the answers
// come in the order of the calls.
TEST(SecretStore, AnswersAfterTheCallHasReturnedInTheOrderOfTheCalls)
{
    TemporaryHome home;
    const QString service = "Quillbin test " + UUIDGenerator::uuid();
    QStringList answers;
    // Makes a callback that records the call's name, its status as a number and its secret. The
    // name is copied, since the argument is gone when the answer comes.
    const auto note = [&answers](const QString& call) {
        return [&answers, call](const SecretStore::Result& result) {
            answers.append(QStringLiteral("%1 %2 %3").arg(call).arg(int(result.status)).arg(result.secret));
        };
    };
    bool otherWorkRan = false;
    // A zero timer fires as soon as an event loop runs, so the flag would be set if one of the
    // calls below ran a loop of its own.
    QTimer::singleShot(0, [&otherWorkRan] { otherWorkRan = true; });

    SecretStore::storePassword(service, "carol", "first", nullptr, note("store"));
    SecretStore::readPassword(service, "carol", nullptr, note("read"));
    SecretStore::storePassword(service, "carol", "second", nullptr, note("store"));
    SecretStore::readPassword(service, "carol", nullptr, note("read"));
    SecretStore::deletePassword(service, "carol", nullptr, note("delete"));
    SecretStore::readPassword(service, "carol", nullptr, note("read"));
    {
        // Destroyed at the end of this block, before the event loop has run, so "unheard" must not
        // appear among the answers.
        QObject goneBeforeTheAnswer;
        SecretStore::readPassword(service, "carol", &goneBeforeTheAnswer, note("unheard"));
    }
    EXPECT_FALSE(otherWorkRan);
    EXPECT_TRUE(answers.isEmpty());

    bool lastAnswered = false;
    // Not recorded in the list. As answers come in the order of the calls, this one shows that the
    // earlier ones are complete.
    SecretStore::readPassword(service, "carol", nullptr, [&](const SecretStore::Result&) { lastAnswered = true; });
    ASSERT_TRUE(waitFor([&] { return lastAnswered; }));
    // The status is 0 for success and 1 for an entry not found. Stores and deletes carry no
    // secret, so their lines end in a blank.
    EXPECT_EQ(answers, QStringList({"store 0 ", "read 0 first", "store 0 ", "read 0 second", "delete 0 ", "read 1 "}));
}

constexpr char kNoKeyringChild[] = "QUILLBIN_TEST_NO_KEYRING_CHILD";

// Runs in a copy of this test program whose session bus address leads nowhere, since the keyring
// library keeps its first connection for the life of the process.
TEST(SecretStore, WithoutAKeyringFailsAndWritesNothing)
{
    // The variable's presence tells the child from the parent: the parent starts the child, judges
    // it and returns, and the child goes on to the checks below.
    if (!qEnvironmentVariableIsSet(kNoKeyringChild)) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kNoKeyringChild, "1");
        environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
        child.setProcessEnvironment(environment);
        // One channel for both outputs, so that the messages below show all the child printed.
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=SecretStore.WithoutAKeyringFailsAndWritesNothing"});
        ASSERT_TRUE(child.waitForFinished());
        const QString output = QString::fromUtf8(child.readAll());
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        // A filter that matches no test also ends with exit code 0, so the count shows that the
        // test did run.
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
        return;
    }

    TemporaryHome home;
    const SecretStore::Result stored = KeyringCalls::store("Quillbin test", "alice", "not for a file");
    EXPECT_EQ(stored.status, Status::Failed);
    EXPECT_FALSE(stored.error.isEmpty());
    const SecretStore::Result read = KeyringCalls::read("Quillbin test", "alice");
    EXPECT_EQ(read.status, Status::Failed);
    EXPECT_TRUE(read.secret.isEmpty());

    // Hidden files and subfolders are included, so a secret saved in a dot file would be found
    // too.
    QDirIterator files(home.root(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    EXPECT_FALSE(files.hasNext()) << files.next().toStdString();
}

} // namespace
