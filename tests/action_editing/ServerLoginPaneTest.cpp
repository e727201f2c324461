/*
 * Checks the login pane shared by the FTP, SFTP, SCP and other server actions. serverUpload makes
 * an action in memory, a PaneHarness shows its pane, and the tests type into fields or click
 * buttons and then compare the transcript, which ends with the pane's content. A parameter table
 * covers validating and saving; the separate tests cover the default port, choosing key files,
 * which buttons show, testing a connection and the names used for the keyring. The panes have to
 * be registered before a harness is built, so the tests outside the table's fixture do this
 * themselves and can run alone.
 */
#include "action_editing/panes/LoginPanes.h"
#include "engine/catalogue/ActionFile.h"
#include "engine/catalogue/OptionsPane.h"
#include "platform/gui/FilePickerRecorder.h"
#include "support/PaneHarness.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Builds an action from a header alone, with no script file behind it. The nib name is the same
// for every action made here, so differences between the panes come from the name, default port
// and events passed in.
std::shared_ptr<const ActionFile>
serverUpload(const QString& name, const QString& defaultPort = {}, const QStringList& events = {})
{
    ActionHeader header;
    header.actionName = name;
    header.optionsNib = QStringLiteral("ExtendedLogin");
    header.defaultPort = defaultPort;
    header.events = events;
    // Leaving the events out gives an action that declares none, which differs from one whose
    // declared events lack a connection test.
    header.eventsDefined = !events.isEmpty();
    return std::make_shared<ActionFile>(header);
}

// One row of the table: the pane starts with content, typed is entered on top of it, and
// transcript is the whole expected outcome.
struct CheckCase
{
    // Becomes the suffix of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    QString action;
    // What was stored for the action before the pane opened. Values given here do not pass through
    // the fields by typing, which is how a row can tell an old "blank_password" from a newly typed
    // password.
    QVariantMap content;
    // Outlet name to the text typed into it.
    QMap<QString, QString> typed;
    // Compared exactly, so the JSON keys must stand in alphabetical order.
    QString transcript;
};

class ServerLoginPaneChecks : public ::testing::TestWithParam<CheckCase>
{
protected:
    static void SetUpTestSuite() { LoginPanes::registerPanes(); }
};

// Validates the pane as the configuration window does, and saves it when it passes.
TEST_P(ServerLoginPaneChecks, RefuseWithTheFirstProblemAndSaveWhatPasses)
{
    const CheckCase& row = GetParam();
    PaneHarness harness(serverUpload(row.action), row.content);
    // A QMap is walked in key order, not in the order a row lists its fields. The rows type at
    // most one field, so this does not matter yet; a row that depends on typing order would need
    // another container.
    for (auto typed = row.typed.cbegin(); typed != row.typed.cend(); ++typed)
        ASSERT_TRUE(harness.setField(typed.key(), typed.value())) << typed.key().toStdString();
    // Saving is skipped after a refusal, so the transcript of a refused row goes from "validate:
    // fail" straight to "content:".
    if (harness.validate())
        harness.save();
    EXPECT_EQ(harness.transcript().toStdString(), row.transcript.toStdString());
}

// A complete pair, private key in "path" and public key in "path_secondary". Both are needed: the
// row with only "path" is refused.
const QVariantMap kKeyFiles {{"server", "example.com"},
                             {"username", "alice"},
                             {"path", "/home/alice/.ssh/id_ed25519"},
                             {"path_secondary", "/home/alice/.ssh/id_ed25519.pub"}};

INSTANTIATE_TEST_SUITE_P(
    Panes,
    ServerLoginPaneChecks,
    ::testing::Values(
        CheckCase {"Empty",
                   "SFTP Upload",
                   {},
                   {},
                   "alert: You must enter a server for this action.\nvalidate: fail\ncontent: {}"},
        CheckCase {"NoUsername",
                   "FTP Upload",
                   {},
                   {{"serverField", "example.com"}},
                   "alert: You must enter a username for this action.\nvalidate: fail\n"
                   "content: {\"server\":\"example.com\"}"},
        CheckCase {"FtpSchemeInTheServer",
                   "FTP Upload",
                   {{"username", "alice"}},
                   {{"serverField", "ftp://example.com"}},
                   "alert: Do not include the ftp:// at the start in the server field.\nvalidate: fail\n"
                   "content: {\"server\":\"ftp://example.com\",\"username\":\"alice\"}"},
        // Whatever scheme, in whatever case: the FTP and SSH actions take a host name only.
        CheckCase {"FtpSchemeInCapitals",
                   "FTP Upload",
                   {{"username", "alice"}},
                   {{"serverField", "FTP://example.com"}},
                   "alert: Do not include the FTP:// at the start in the server field.\nvalidate: fail\n"
                   "content: {\"server\":\"FTP://example.com\",\"username\":\"alice\"}"},
        CheckCase {"FtpSchemeInTheSftpServer",
                   "SFTP Upload",
                   {{"username", "alice"}},
                   {{"serverField", "ftp://h"}},
                   "alert: Do not include the ftp:// at the start in the server field.\nvalidate: fail\n"
                   "content: {\"server\":\"ftp://h\",\"username\":\"alice\"}"},
        CheckCase {"SftpSchemeInTheScpServer",
                   "SCP Upload",
                   {{"username", "alice"}},
                   {{"serverField", "Sftp://h"}},
                   "alert: Do not include the Sftp:// at the start in the server field.\nvalidate: fail\n"
                   "content: {\"server\":\"Sftp://h\",\"username\":\"alice\"}"},
        // Only FTP and SSH actions are told: another action's script may take a whole address.
        CheckCase {"SchemeInAnotherActionsServer",
                   "Upload to Server",
                   {{"username", "alice"}},
                   {{"serverField", "ftp://example.com"}},
                   "validate: pass\nsave: ok {\"blank_password\":1,\"server\":\"ftp://example.com\","
                   "\"username\":\"alice\"}\n"
                   "content: {\"blank_password\":1,\"server\":\"ftp://example.com\",\"username\":\"alice\"}"},
        CheckCase {"SshWithoutPasswordOrKeys",
                   "SFTP Upload",
                   {{"server", "example.com"}, {"username", "alice"}},
                   {},
                   "alert: You must choose a SSH key file by clicking 'Choose Key File' or provide a password.\n"
                   "validate: fail\ncontent: {\"server\":\"example.com\",\"username\":\"alice\"}"},
        CheckCase {"SshWithOnlyThePrivateKey",
                   "SCP Upload",
                   {{"server", "example.com"}, {"username", "alice"}, {"path", "/home/alice/.ssh/id_ed25519"}},
                   {},
                   "alert: You must choose a SSH key file by clicking 'Choose Key File' or provide a password.\n"
                   "validate: fail\ncontent: {\"path\":\"/home/alice/.ssh/id_ed25519\",\"server\":\"example.com\","
                   "\"username\":\"alice\"}"},
        // Key files and no password: saved with "blank_password", and nothing for the keyring.
        CheckCase {"SshKeyFilesWithoutPassword",
                   "SFTP Upload",
                   kKeyFiles,
                   {},
                   "validate: pass\nsave: ok {\"blank_password\":1,\"path\":\"/home/alice/.ssh/id_ed25519\","
                   "\"path_secondary\":\"/home/alice/.ssh/id_ed25519.pub\",\"server\":\"example.com\","
                   "\"username\":\"alice\"}\n"
                   "content: {\"blank_password\":1,\"path\":\"/home/alice/.ssh/id_ed25519\","
                   "\"path_secondary\":\"/home/alice/.ssh/id_ed25519.pub\",\"server\":\"example.com\","
                   "\"username\":\"alice\"}"},
        // Typing a password turns the key files off: the private key goes.
        CheckCase {"SshPasswordTypedAfterKeyFiles",
                   "SFTP Upload",
                   kKeyFiles,
                   {{"password", "s3cr3t"}},
                   "validate: pass\nsave: ok {\"path_secondary\":\"/home/alice/.ssh/id_ed25519.pub\","
                   "\"server\":\"example.com\",\"username\":\"alice\"}\n"
                   "content: {\"password\":\"s3cr3t\",\"path_secondary\":\"/home/alice/.ssh/id_ed25519.pub\","
                   "\"server\":\"example.com\","
                   "\"username\":\"alice\"}"},
        // The password of an FTP login is not required.
        CheckCase {"FtpWithoutPassword",
                   "FTP Upload",
                   {{"server", "example.com"}, {"username", "alice"}, {"remote_path", "/www"}},
                   {},
                   "validate: pass\nsave: ok {\"blank_password\":1,\"remote_path\":\"/www\","
                   "\"server\":\"example.com\",\"username\":\"alice\"}\n"
                   "content: {\"blank_password\":1,\"remote_path\":\"/www\",\"server\":\"example.com\","
                   "\"username\":\"alice\"}"},
        // A typed password ends an earlier "blank_password" and goes to the keyring, not the values.
        CheckCase {"FtpPasswordTyped",
                   "FTP Upload",
                   {{"server", "example.com"}, {"username", "alice"}, {"blank_password", 1}},
                   {{"password", "s3cr3t"}},
                   "validate: pass\nsave: ok {\"server\":\"example.com\",\"username\":\"alice\"}\n"
                   "content: {\"password\":\"s3cr3t\",\"server\":\"example.com\",\"username\":\"alice\"}"}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

TEST(ServerLoginPane, ShowsTheActionsDefaultPortAsPlaceholderOnly)
{
    LoginPanes::registerPanes();
    // An FTP action without a default port still shows 21; the other two rows show the port their
    // header gives.
    const struct
    {
        QString action;
        QString defaultPort;
        QString placeholder;
    } rows[] = {{"FTP Upload", "", "21"}, {"SFTP Upload", "22", "22"}, {"Upload to Server", "2121", "2121"}};
    for (const auto& row : rows) {
        PaneHarness harness(serverUpload(row.action, row.defaultPort), {});
        const QLineEdit* port = harness.control<QLineEdit>("port");
        ASSERT_TRUE(port);
        EXPECT_EQ(port->placeholderText(), row.placeholder) << row.action.toStdString();
        EXPECT_EQ(port->text(), "");
        EXPECT_EQ(port->focusPolicy(), Qt::StrongFocus);
        // The key must be absent, not present with an empty value: the placeholder is a hint and
        // is never stored as the user's choice.
        EXPECT_FALSE(harness.pane().content().contains("port"));
    }
}

TEST(ServerLoginPane, KeyFilesAreChosenInTurnAndShownInThePasswordPlaceholder)
{
    LoginPanes::registerPanes();
    FilePickerRecorder picker;
    // Answers are used in the order they are queued, so the private key has to come before the
    // public one.
    picker.queueAnswer({"/home/alice/.ssh/id_ed25519"});
    picker.queueAnswer({"/home/alice/.ssh/id_ed25519.pub"});
    // Starts with a stored password, so the test can see that choosing key files clears it.
    PaneHarness harness(serverUpload("SFTP Upload", "22"),
                        {{"server", "example.com"}, {"username", "alice"}, {"password", "old"}});
    QLineEdit* password = harness.control<QLineEdit>("password");
    QPushButton* useKeyFile = harness.control<QPushButton>("useKeyFile");
    ASSERT_TRUE(password && useKeyFile);
    EXPECT_FALSE(useKeyFile->isHidden());
    EXPECT_EQ(password->placeholderText(), "Enter password or click Choose Key File");

    QTest::mouseClick(useKeyFile, Qt::LeftButton);
    // One click leads to both requests. Waiting for the second also makes the indexes 0 and 1
    // below valid.
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker.requests().size() == 2u; }));
    EXPECT_EQ(picker.requests()[0].title, "Select your SSH private key file. This is usually a file named id_rsa.");
    EXPECT_EQ(picker.requests()[1].title, "Select your SSH public key file. This is usually a file named id_rsa.pub");
    EXPECT_EQ(picker.requests()[1].directory, QDir::homePath() + "/.ssh");
    // A recorded request does not mean that its answer has reached the pane. "path_secondary"
    // comes from the second answer, so once it is there both files have been taken.
    ASSERT_TRUE(QTest::qWaitFor([&] { return harness.pane().content().contains("path_secondary"); }));
    EXPECT_EQ(password->text(), "");
    // Only the file names are shown: "/home/alice/.ssh/id_ed25519" becomes "id_ed25519".
    EXPECT_EQ(password->placeholderText(), "Using key files: id_ed25519 / id_ed25519.pub");

    // Typing a password turns the key files off again, so the password is asked for.
    ASSERT_TRUE(harness.setField("password", "n"));
    EXPECT_EQ(password->placeholderText(), "Enter password or click Choose Key File");
    // Emptying the field again does not bring the key files back. "path" went when "n" was typed,
    // so validation finds neither a password nor a full pair.
    ASSERT_TRUE(harness.setField("password", ""));
    harness.validate();
    // "path_secondary" stays in the content after "path" has gone, and alone it does not count as
    // key files. The emptied password leaves no key behind.
    EXPECT_EQ(harness.transcript(),
              "alert: You must choose a SSH key file by clicking 'Choose Key File' or provide a password.\n"
              "validate: fail\n"
              "content: {\"path_secondary\":\"/home/alice/.ssh/id_ed25519.pub\",\"server\":\"example.com\","
              "\"username\":\"alice\"}");
}

TEST(ServerLoginPane, OtherActionsHaveNoKeyFilesAndTestConnectionOnlyWhenTheyHandleIt)
{
    LoginPanes::registerPanes();
    // The rows show two matching rules. The event name is compared without regard to case, as
    // "TestConnection" and "testconnection" both show the button. Key files are not tied to one
    // exact action name, as "SFTP Upload to Host" has them too.
    const struct
    {
        QString action;
        QStringList events;
        bool keyFiles;
        bool testConnection;
    } rows[] = {{"FTP Upload", {"dragged"}, false, false},
                {"FTP Upload", {"Dragged", "TestConnection"}, false, true},
                {"SCP Upload", {"Dragged", "testconnection"}, true, true},
                {"SFTP Upload to Host", {"dragged"}, true, false}};
    for (const auto& row : rows) {
        PaneHarness harness(serverUpload(row.action, {}, row.events), {});
        // isHidden reports the button's own state; isVisible would also be false while the window
        // around it is not shown.
        EXPECT_EQ(!harness.control<QPushButton>("useKeyFile")->isHidden(), row.keyFiles) << row.action.toStdString();
        EXPECT_EQ(!harness.control<QPushButton>("testConnection")->isHidden(), row.testConnection)
            << row.action.toStdString() << " " << row.events.join(',').toStdString();
    }
}

TEST(ServerLoginPane, TestConnectionWithAnEmptyServerShowsTheServerAlertAndStartsNoTest)
{
    LoginPanes::registerPanes();
    // The event is declared so that the button is there to click, and the user name is filled in
    // so that the server is the only one of the two missing.
    PaneHarness harness(serverUpload("SFTP Upload", "22", {"Dragged", "TestConnection"}), {{"username", "alice"}});
    QPushButton* button = harness.control<QPushButton>("testConnection");
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton);
    // A test that starts disables the button before the click returns.
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(harness.control<QProgressBar>("spinner")->isHidden());
    // The alert is the same as the one from validating, but there is no "validate:" line, because
    // the click does not go through the harness's validate.
    EXPECT_EQ(harness.transcript(),
              "alert: You must enter a server for this action.\ncontent: {\"username\":\"alice\"}");
}

TEST(ServerLoginPane, KeepsThePasswordUnderTheServerAndUserName)
{
    LoginPanes::registerPanes();
    // The names below are read from this content: the server becomes the service name and the user
    // name the account, so changing either one changes the entry the password is looked up under.
    PaneHarness harness(serverUpload("FTP Upload"), {{"server", "ftp.example.com"}, {"username", "alice"}});
    EXPECT_TRUE(harness.pane().needsKeychainStorage());
    EXPECT_EQ(harness.pane().keychainServiceName(), "ftp.example.com");
    EXPECT_EQ(harness.pane().keychainAccountName(), "alice");
    EXPECT_EQ(harness.pane().keychainPasswordKey(), "password");
    EXPECT_EQ(harness.pane().localizedTitle(), "Login Details");
}

} // namespace
