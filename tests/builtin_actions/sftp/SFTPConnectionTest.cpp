/*
 * Exercises connecting and logging in to a real SSH server run by the fixture, from reading the
 * port option to the alerts a user sees. The first tests call the connector directly and look at
 * the returned error, where an empty optional means a login. They then read the server's log to
 * learn what was really sent or agreed. The later tests go through the options pane's connection
 * test, with alerts recorded and answered by the test environment. A login needs the server's key
 * in a known hosts file first, so tests that expect one write that file or have the user trust the
 * key.
 */
#include "builtin_actions/sftp/KnownHosts.h"
#include "builtin_actions/sftp/SFTPConnector.h"
#include "engine/builtin/BuiltInActionRunner.h"
#include "engine/catalogue/ActionFileParser.h"
#include "platform/core/NotificationCenter.h"
#include "support/SFTPTestFixture.h"

#include <QDir>
#include <QTcpServer>

#include <gtest/gtest.h>

namespace {

// The reader settles only whether the value is a number that fits 32 bits. Its range is not judged
// here: -5, 0 and 70000 pass through unchanged, and a later test shows 0 and 70000 being refused
// when connecting. Text with blanks around the digits counts as no number and gives 22, while a
// leading plus is accepted.
TEST(SFTPConnectorPort, IsReadAsASigned32BitDecimalOrNumberElse22)
{
    struct Case
    {
        QVariant value;
        int port;
    };
    const Case cases[] = {
        {QVariant(), 22},
        {QString(""), 22},
        {QString("abc"), 22},
        {QString("22 "), 22},
        {QString(" 2222"), 22},
        {QString("99999999999"), 22},
        {QString("2147483648"), 22},
        {QString("2147483647"), 2147483647},
        {QString("+2222"), 2222},
        {QString("-5"), -5},
        {QString("0"), 0},
        {QString("70000"), 70000},
        {QString("2222"), 2222},
        // A port stored as a number, by an older build or an add-on, is that port.
        {QVariant(2222), 2222},
        {QVariant(qint64(2222)), 2222},
        {QVariant(qint64(99999999999)), 22},
    };
    for (const Case& testCase : cases) {
        QVariantMap variables {{"server", "example.com"}};
        // An invalid QVariant stands for an option that is absent, which differs from one that is
        // present but empty.
        if (testCase.value.isValid())
            variables.insert("port", testCase.value);
        EXPECT_EQ(SFTPConnector::portFromVariables(variables), testCase.port)
            << testCase.value.toString().toStdString();
    }
}

using SFTPConnectionTest = SFTPTestFixture;

TEST_F(SFTPConnectionTest, LogsInByPasswordKeyFileOrTheAgentAfterARefusedKey)
{
    // The host key is made known beforehand, so that a failure in this test can come only from the
    // login or the connection, not from an untrusted server.
    writeUserKnownHosts(server.knownHostsLine(true, false));
    struct Case
    {
        const char* name;
        QVariantMap options;
    };
    const Case cases[] = {
        {"password", {{"password", SshServer::password()}}},
        {"password with a port written with a plus",
         {{"password", SshServer::password()}, {"port", "+" + QString::number(server.port())}}},
        {"ed25519 key file", {{"path", server.authorizedKey()}, {"path_secondary", server.authorizedKey() + ".pub"}}},
        {"the agent after a refused key",
         {{"path", server.refusedKey()}, {"path_secondary", server.refusedKey() + ".pub"}}},
    };
    for (const Case& testCase : cases) {
        const std::optional<SFTPError> failure = connect(login(testCase.options));
        // The text after << is evaluated only when the expectation fails, which is when the
        // optional holds an error. Dereferencing it there is therefore fine even though a
        // successful login leaves it empty. Moving the description out of the macro would break
        // that.
        EXPECT_FALSE(failure) << testCase.name << ": " << failure->description().toStdString();
    }
    // The log covers the whole loop, so these lines prove that both methods were used at least
    // once, not which case used which.
    const QByteArray log = server.log();
    EXPECT_TRUE(log.contains("Accepted password for " + SshServer::user().toUtf8())) << log.toStdString();
    EXPECT_TRUE(log.contains("Accepted publickey for " + SshServer::user().toUtf8())) << log.toStdString();
}

// AES-128 goes first for speed; a server that does not offer it still gets the cipher it does offer.
TEST_F(SFTPConnectionTest, AgreesOnAes128WhereTheServerOffersItElseOnTheServersCipher)
{
    struct Case
    {
        const char* offered;
        const char* agreed;
    };
    const Case cases[] = {
        {"aes256-ctr,aes192-ctr,aes128-ctr", "aes128-ctr"},
        {"aes256-ctr", "aes256-ctr"},
        {"aes192-ctr", "aes192-ctr"},
    };
    for (const Case& testCase : cases) {
        // Each case starts its own server, limited to the offered ciphers. The raised log level is
        // what makes the server write the agreed cipher into its log, which the checks below
        // search for.
        const SshServer offering({"LogLevel DEBUG1", QStringLiteral("Ciphers %1").arg(testCase.offered)});
        ASSERT_TRUE(offering.unavailableReason().isEmpty()) << offering.unavailableReason().toStdString();
        // The new server listens on a port of its own, and known hosts entries name the port, so
        // the entry has to be written again for each server.
        writeUserKnownHosts(offering.knownHostsLine(true, false));
        const std::optional<SFTPError> failure
            = connect(login({{"port", QString::number(offering.port())}, {"password", SshServer::password()}}));
        EXPECT_FALSE(failure) << testCase.offered << ": " << failure->description().toStdString();
        const QByteArray log = offering.log();
        // SSH agrees on a cipher for each direction separately, so both lines are checked.
        EXPECT_TRUE(log.contains(QByteArray("client->server cipher: ") + testCase.agreed)) << testCase.offered << ":\n"
                                                                                           << log.toStdString();
        EXPECT_TRUE(log.contains(QByteArray("server->client cipher: ") + testCase.agreed)) << testCase.offered << ":\n"
                                                                                           << log.toStdString();
    }
}

TEST_F(SFTPConnectionTest, FailuresCarryTheirKindInTheirText)
{
    writeUserKnownHosts(server.knownHostsLine(true, false));
    // Listening on port 0 lets the system pick a free port. Closing the socket again leaves a port
    // number on which nothing listens, which gives a refused connection without relying on a fixed
    // number.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const QString closedPort = QString::number(closed.serverPort());
    closed.close();

    struct Case
    {
        const char* name;
        QVariantMap options;
        QString description; // the whole text, or its end after "..."
        // Set where the agent has to be emptied before the attempt. The empty password and the
        // missing key file come before such a case, since they prove something only while the
        // agent still holds a key that would be accepted.
        bool emptyAgent = false;
    };
    const Case cases[] = {
        {"a wrong password", {{"password", "wrong"}}, "...(code 18 = authenticationFailed)"},
        // Present but empty, the password is still what is tried: the agent would have let it in.
        {"an empty password", {{"password", ""}}, "...(code 18 = authenticationFailed)"},
        // A key that cannot be read is no refusal, so the agent, which could log in, is not asked.
        {"a missing key file",
         {{"path", "/nonexistent/key"}, {"path_secondary", "/nonexistent/key.pub"}},
         "...(code 16 = file)"},
        {"a refused key and an agent without keys",
         {{"path", server.refusedKey()}, {"path_secondary", server.refusedKey() + ".pub"}},
         "Error: failed to authenticate using the agent (code 1 = genericError)",
         true},
        {"port 0", {{"port", "0"}}, "The port 0 is not between 1 and 65535"},
        {"port 70000", {{"port", "70000"}}, "The port 70000 is not between 1 and 65535"},
        {"nothing listening",
         {{"port", closedPort}},
         "Could not connect to 127.0.0.1 port " + closedPort + ": Connection refused"},
        {"no user name", {{"username", ""}}, "No user name is set for this action"},
    };
    for (const Case& testCase : cases) {
        if (testCase.emptyAgent) {
            ASSERT_TRUE(server.removeAgentKeys());
        }
        const std::optional<SFTPError> failure = connect(login(testCase.options));
        ASSERT_TRUE(failure) << testCase.name;
        const QString text = failure->description();
        // For "...(code 16 = file)" the three dots are dropped, and the rest must end the text.
        // The part before it comes from the library or the server and is checked only for its
        // "Error: " start.
        if (testCase.description.startsWith("..."))
            EXPECT_TRUE(text.startsWith("Error: ") && text.endsWith(testCase.description.mid(3)))
                << testCase.name << ": " << text.toStdString();
        else
            EXPECT_EQ(text, testCase.description) << testCase.name;
    }
    // Checked once for the whole loop: no case may have been let in, by whatever method, even if
    // it reported an error afterwards.
    EXPECT_FALSE(server.log().contains("Accepted")) << server.log().toStdString();
}

TEST_F(SFTPConnectionTest, TheHostKeyIsCheckedBeforeAnyLogin)
{
    const QString userFile = QDir::homePath() + "/.ssh/known_hosts";
    const QString ownFile = KnownHosts::applicationFile();
    // The first argument chooses between the server's real key and a different one for the same
    // host, the second between a plain and a hashed host name.
    const QByteArray ownKey = server.knownHostsLine(true, false);
    const QByteArray ownKeyHashed = server.knownHostsLine(true, true);
    const QByteArray otherKey = server.knownHostsLine(false, false);
    // Lines libssh2 cannot read do not hide the lines after them.
    const QByteArray unreadable
        = "@cert-authority *.example.com ssh-ed25519 AAAA\nexample.org sk-ssh-ed25519@openssh.com AAAA\n";
    // Hashed known hosts entries begin with |1|. Without this check, a helper that returned a
    // plain line would turn the hashed case into a repeat of the plain one.
    ASSERT_TRUE(ownKeyHashed.startsWith("|1|"));

    struct Case
    {
        const char* name;
        QByteArray userLines;
        QByteArray ownLines;
        QString failure; // empty for a login
    };
    // The fifth case fixes the precedence: a differing key in the user's file refuses the server
    // even though the application's file holds the right one. An unknown key and a changed key
    // give the same error kind and differ only in their text.
    const Case cases[] = {
        {"the user's plain entry", unreadable + ownKey, {}, {}},
        {"the user's hashed entry", ownKeyHashed, {}, {}},
        {"the application's entry", {}, ownKey, {}},
        {"a changed key", otherKey, {}, "differs from the key stored for it in " + userFile},
        {"a changed key beside a trusted one", otherKey, ownKey, "differs from the key stored for it in " + userFile},
        {"an unknown key", {}, {}, "is not trusted yet: it presented the ssh-ed25519 key " + server.hostFingerprint()},
    };
    for (const Case& testCase : cases) {
        // Both files are written for every case, with empty content where the case has no lines,
        // so that no trust carries over from the case before.
        writeUserKnownHosts(testCase.userLines);
        writeFile(ownFile, testCase.ownLines);
        const std::optional<SFTPError> failure = connect(login({{"password", SshServer::password()}}));
        if (testCase.failure.isEmpty()) {
            EXPECT_FALSE(failure) << testCase.name << ": " << failure->description().toStdString();
            continue;
        }
        ASSERT_TRUE(failure) << testCase.name;
        EXPECT_EQ(failure->kind(), SFTPError::kKnownHosts) << testCase.name;
        EXPECT_TRUE(failure->description().contains(testCase.failure)) << failure->description().toStdString();
        EXPECT_TRUE(failure->description().endsWith("(code 46 = knownHosts)")) << testCase.name;
    }
    // Only the three good cases sent the password.
    EXPECT_EQ(server.log().count("Accepted password"), 3) << server.log().toStdString();
    EXPECT_FALSE(server.log().contains("Failed password"));
}

class SFTPTestConnectionTest : public SFTPTestFixture
{
protected:
    // Runs the options pane's Test Connection; the number of alerts already shown when
    // "QBTaskFinished" came is returned.
    qsizetype testConnection(const QVariantMap& variables)
    {
        QObject observer;
        // -1 means the notification has not come yet. Zero cannot serve for that, because it is a
        // valid count when no alert was shown before the finish.
        qsizetype alertsAtFinish = -1;
        NotificationCenter::defaultCenter().addObserver(
            &observer, "QBTaskFinished", [&](const QString&, const QVariantMap&) {
                alertsAtFinish = qsizetype(dispatch.env.alerts.alerts().size());
            });
        const ActionFilePtr actionFile = ActionFileParser::sharedActionFileParser().getActionWithType("SFTP Upload");
        EXPECT_TRUE(actionFile);
        // A fatal assertion returns without a value and cannot be used in a function that returns
        // one. Hence the expectation followed by a plain return.
        if (!actionFile)
            return -1;
        const qsizetype before = qsizetype(dispatch.env.alerts.alerts().size());
        BuiltInActionRunner::shared().runActionWithTestConnectionWithActionFile(*actionFile, variables);
        // Waits for the finish and then for one more alert, which is the result. If the result
        // were shown before the notification, the count would not grow past the recorded one and
        // the wait would fail.
        EXPECT_TRUE(dispatch.env.runUntil(
            [&] { return alertsAtFinish >= 0 && qsizetype(dispatch.env.alerts.alerts().size()) > alertsAtFinish; }));
        // Alerts from earlier runs are subtracted, so the value counts those shown during this run
        // before its finish: 0 when only the result appears, 1 when the key question came first. A
        // second run after one old alert has 1 before and 1 at the finish, and so also gives 0.
        return alertsAtFinish - before;
    }

    QStringList alertTitles() const
    {
        QStringList titles;
        for (const AlertHelper::Alert& alert : dispatch.env.alerts.alerts())
            titles.append(alert.title);
        return titles;
    }
};

TEST_F(SFTPTestConnectionTest, AnswersAfterTheFinishNotification)
{
    writeUserKnownHosts(server.knownHostsLine(true, false));
    // The two runs share one list of alerts, which is not cleared between them. The indexes below
    // therefore follow the order of these calls.
    EXPECT_EQ(testConnection(login({{"password", SshServer::password()}})), 0);
    EXPECT_EQ(testConnection(login({{"password", "wrong"}})), 0);

    const std::vector<AlertHelper::Alert>& alerts = dispatch.env.alerts.alerts();
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[0].style, AlertHelper::Style::Informational);
    EXPECT_EQ(alerts[0].title, "Connection Successful");
    EXPECT_EQ(alerts[0].message, "SFTP connection succeeded.");
    EXPECT_EQ(alerts[1].style, AlertHelper::Style::Critical);
    EXPECT_EQ(alerts[1].title, "Connection Failed");
    EXPECT_TRUE(alerts[1].message.endsWith("(code 18 = authenticationFailed)")) << alerts[1].message.toStdString();
}

TEST_F(SFTPTestConnectionTest, AnUnknownServerIsTrustedOnlyWhenTheUserSaysSo)
{
    const QVariantMap variables = login({{"password", SshServer::password()}});

    // Declined: nothing is stored, and the test fails.
    EXPECT_EQ(testConnection(variables), 1);
    EXPECT_EQ(alertTitles(), QStringList({"Unknown Server Key", "Connection Failed"}));
    const AlertHelper::Alert question = dispatch.env.alerts.alerts().front();
    EXPECT_TRUE(question.message.contains("ssh-ed25519 key " + server.hostFingerprint()))
        << question.message.toStdString();
    EXPECT_EQ(question.buttons, QStringList({"Cancel", "Trust"}));
    EXPECT_FALSE(QFile::exists(KnownHosts::applicationFile()));

    // Trusted: the key goes to the application's own file and the login goes on.
    dispatch.env.alerts.clear();
    // The number is an index into the question's buttons, Cancel and Trust, so 1 trusts the key.
    // It has to be queued before the run, because the question is answered as soon as it is shown.
    dispatch.env.alerts.queueAnswer(1);
    EXPECT_EQ(testConnection(variables), 1);
    EXPECT_EQ(alertTitles(), QStringList({"Unknown Server Key", "Connection Successful"}));
    // A host on a port other than 22 is stored with brackets and its port. A public key line has a
    // type, the key and possibly a comment. Taking the first two parts leaves the comment out, as
    // the stored entry does.
    EXPECT_EQ(readAll(KnownHosts::applicationFile()),
              "[127.0.0.1]:" + QByteArray::number(server.port()) + ' '
                  + server.hostPublicKey().split(' ').mid(0, 2).join(' ') + '\n');

    // Known from now on, with no question.
    dispatch.env.alerts.clear();
    // No answer is queued this time either, so a repeated question would be declined and show up
    // in the titles.
    EXPECT_EQ(testConnection(variables), 0);
    EXPECT_EQ(alertTitles(), QStringList({"Connection Successful"}));
}

} // namespace
