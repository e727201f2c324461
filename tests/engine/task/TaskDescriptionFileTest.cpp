/*
 * Checks the text that a run hands to its script in a description file: which variables it holds,
 * how they are escaped or encoded, and what happens when a run is refused before that file is
 * written. Some tests start a real run through TaskTestEnvironment and read the file back, others
 * ask it for the generated text alone, and DescriptionFileReader turns either into a map of
 * variables. A password goes from the keyring through the registered options pane into the text,
 * so pane name, service and "username" have to agree. The two tests at the end call the proxy and
 * version helpers directly, without the fixture.
 */
#include "engine/catalogue/OptionsPaneRegistry.h"
#include "engine/database/GridDatabase.h"
#include "engine/support/KeychainLoginPane.h"
#include "engine/task/Task.h"
#include "engine/task/TasksController.h"
#include "platform/os/ProcessInformation.h"
#include "platform/os/UserDefaults.h"
#include "support/DescriptionFileReader.h"
#include "support/KeyringCalls.h"
#include "support/RecordingReplyTarget.h"
#include "support/TaskTestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// An action picks its pane by this name, in an "OptionsNIB: " line, so the fixture has to register
// the pane under the same one.
const QString kPaneName = "QuillbinTestLogin";
// The tests store passwords under this service and the pane names it for the lookup; if the two
// differed, the password would not be found.
const QString kService = "Quillbin Task Test Service";
// The quotes and the character outside ASCII make sure that a password written raw, or encoded
// from anything but UTF-8, does not match the expected Base64.
const QString kSecret = "s3cret \"pass\" ✓";

// The environment is a member, so it exists before the constructor body registers the pane and is
// still there when the destructor body unregisters it. Each test gets its own registration and
// leaves none to the tests that follow in the same process.
class TaskDescriptionFileTest : public ::testing::Test
{
protected:
    TaskDescriptionFileTest()
    {
        // The factory builds a new pane on each call. Its constant has to turn up in the
        // description as a variable of its own, which the masking test checks.
        OptionsPaneRegistry::registerPane(kPaneName, [] {
            return std::make_unique<KeychainLoginPane>(kService, QVariantMap {{"pane_constant", "7"}});
        });
    }
    ~TaskDescriptionFileTest() override { OptionsPaneRegistry::unregisterPane(kPaneName); }

    // Returns the permission bits without the file type, or -1 when stat() fails, so that a
    // missing file cannot pass for one with mode 0.
    static int mode(const QString& path)
    {
        // The word struct is needed here because the function stat() hides the type of the same
        // name.
        struct stat info
        {
        };
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
    }

    // A file that cannot be opened gives an empty string, so the failure shows up in the caller's
    // comparisons.
    static QString readAll(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    TaskTestEnvironment env;
};

TEST_F(TaskDescriptionFileTest, WritesTheRunsFileWithItsEscapesAndMode0600)
{
    // Without this setting the file is deleted when the run ends, and the checks below read it
    // after that.
    UserDefaults::standardUserDefaults().setValue("KeepTaskDescriptionFiles", true);
    // The variables cover four rules: quotes in "path", quotes in another text value, a byte array
    // that is left out and a byte array that is written encoded.
    const GridActionPtr action = env.addScriptAction("Copy Things", "printf 'Text: 0\\n'", {},
                                                     {{"path", "/home/u/My \"Quoted\" Folder"},
                                                      {"note", "a \"plain\" value"},
                                                      {"scoped_bookmark", QByteArray("\x01\x02 never written", 17)},
                                                      {"scoped_bookmark_secondary", QByteArray("\x00\xff\x10", 3)}});
    ASSERT_TRUE(action);
    const TaskPtr task = env.startTask(action, "dragged", {"/tmp/a \"b\".txt", "/tmp/c.txt"},
                                       {{"dragged_type", "files"}, {"OPERATION", "copy"}, {"KEY_MODIFIERS", ""}});
    ASSERT_TRUE(env.runUntilFinished(task));

    const QString path = task->taskDescriptionPath();
    // The five digits run from 1 to 9, so a zero in the name is a failure too.
    EXPECT_TRUE(QRegularExpression("/Tasks/task-[1-9]{5}$").match(path).hasMatch()) << path.toStdString();
    EXPECT_EQ(mode(path), 0600);
    // The folder is closed to other users as well, so they cannot even list the names of the task
    // files.
    EXPECT_EQ(mode(QFileInfo(path).path()), 0700);

    const QString text = readAll(path);
    // ITEMS is the last record and no line feed follows it; the exact ending is compared below.
    EXPECT_FALSE(text.endsWith('\n'));
    EXPECT_TRUE(text.startsWith("ACTION: \"" + env.home.supportFolder()
                                + "/Actions/Copy Things.quillbin\"\nEVENT: \"dragged\"\n"))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith("\nITEMS: \"/tmp/a \\\"b\\\".txt\" \"/tmp/c.txt\"")) << text.toStdString();

    const DescriptionFileReader file(text);
    // Quotes are escaped in "path" but left as they are in "note", so the two values must not be
    // treated alike. The expected backslashes are part of the value that the reader returns.
    EXPECT_EQ(file.variables.value("path"), "/home/u/My \\\"Quoted\\\" Folder");
    EXPECT_EQ(file.variables.value("note"), "a \"plain\" value");
    EXPECT_FALSE(file.variables.contains("scoped_bookmark"));
    // The bytes 00 FF 10 split into the six-bit groups 0, 15, 60 and 16, which are A, P, 8 and Q
    // in Base64. The zero byte at the front shows that the array is not cut off like a C string.
    EXPECT_EQ(file.variables.value("scoped_bookmark_secondary"), "AP8Q");
    EXPECT_EQ(file.variables.value("support_folder"), env.home.supportFolder());
    EXPECT_EQ(file.variables.value("tmp_folder"), QDir::tempPath());
    EXPECT_EQ(file.variables.value("app_version"), "4.0.0");
    EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+\\.\\d+$").match(file.variables.value("os_version")).hasMatch());
    // The variable is left out while the setting is off; the test of a click without items turns
    // it on and expects "1".
    EXPECT_FALSE(file.variables.contains("disable_ssl_verify"));
    // Compares presence with the machine's own answer, so the test holds on ARM and on other
    // processors alike.
    EXPECT_EQ(file.variables.contains("apple_silicon"),
              ProcessInformation::isArm64(ProcessInformation::machineHardwareName()));
    EXPECT_EQ(file.variables.value("OPERATION"), "copy");
}

TEST_F(TaskDescriptionFileTest, ATextWithQuotesAndLineBreaksIsWrittenAsItIs)
{
    // The task is put together by hand and never started; only its text is generated. Dragged text
    // keeps its quotes and line breaks unescaped, unlike the file paths of the test above, whose
    // quotes get a backslash.
    const GridActionPtr action = env.addScriptAction("Texts", "printf 'Text: 0\\n'");
    const TaskPtr task = Task::create();
    task->setGridAction(action);
    task->setEvent("dragged");
    task->setItems({"She said \"no\"\nthen \"yes\""});
    task->setVariables({{"dragged_type", "text"}});
    const std::optional<QString> text = env.generatedDescription(task, false);
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->endsWith("\nITEMS: \"She said \"no\"\nthen \"yes\"\"")) << text->toStdString();
}

TEST_F(TaskDescriptionFileTest, AClickWithoutItemsEndsWithItsLastVariable)
{
    // Set before the text is generated, because the variable checked at the end depends on it.
    UserDefaults::standardUserDefaults().setValue("DisableSSLVerify", true);
    const TaskPtr task = Task::create();
    task->setGridAction(env.addScriptAction("Clicks", "printf 'Text: 0\\n'"));
    task->setEvent("clicked");
    const std::optional<QString> text = env.generatedDescription(task, false);
    ASSERT_TRUE(text);
    EXPECT_FALSE(text->contains("ITEMS:"));
    // The value may be empty, but neither name nor value may hold a quote, so the text has to end
    // in one complete VARIABLE record.
    EXPECT_TRUE(QRegularExpression("\nVARIABLE: \"[^\"]+\" \"[^\"\n]*\"$").match(*text).hasMatch())
        << text->toStdString();
    EXPECT_EQ(DescriptionFileReader(*text).variables.value("disable_ssl_verify"), "1");
}

TEST_F(TaskDescriptionFileTest, TheConsoleCopyMasksSecretsThatTheFileHolds)
{
    // The account is "alice" because the pane takes it from the action's "username" option below.
    const SecretStore::Result stored = KeyringCalls::store(kService, "alice", kSecret);
    ASSERT_TRUE(stored.ok()) << "the keyring refused the password: " << stored.error.toStdString();
    const GridActionPtr action = env.addScriptAction(
        "Uploader", "printf 'Text: 0\\n'", {"OptionsNIB: " + kPaneName},
        {{"username", "alice"}, {"api_key", "K-123"}, {"db_password", "hunter2"}, {"server", "files.example"}});
    const TaskPtr task = Task::create();
    task->setGridAction(action);
    task->setEvent("clicked");

    // The second argument chooses the copy: false gives the text for the script, true the masked
    // one for the console.
    const std::optional<QString> real = env.generatedDescription(task, false);
    const std::optional<QString> masked = env.generatedDescription(task, true);
    // Removed before the assertion, which leaves the test when it fails and would otherwise leave
    // the password in the keyring.
    KeyringCalls::remove(kService, "alice");
    ASSERT_TRUE(real && masked);

    const QMap<QString, QString> realVariables = DescriptionFileReader(*real).variables;
    const QMap<QString, QString> maskedVariables = DescriptionFileReader(*masked).variables;
    // The script gets the password as Base64 of its UTF-8 bytes, and "password_variable" tells it
    // which variable is encoded that way.
    EXPECT_EQ(realVariables.value("password"), QString::fromLatin1(kSecret.toUtf8().toBase64()));
    EXPECT_EQ(realVariables.value("password_variable"), "password");
    EXPECT_EQ(realVariables.value("pane_constant"), "7");
    const QStringList hidden {"password", "username", "api_key", "db_password"};
    // Masking may change values but not add or drop names. This is checked first, because the loop
    // goes through the names of the real copy only.
    ASSERT_EQ(realVariables.keys(), maskedVariables.keys());
    for (const QString& name : realVariables.keys()) {
        if (hidden.contains(name))
            EXPECT_EQ(maskedVariables.value(name), "••••") << name.toStdString();
        else
            EXPECT_EQ(maskedVariables.value(name), realVariables.value(name)) << name.toStdString();
    }
    // Searches the whole masked text, so a secret that slipped into a record other than a variable
    // would be found too.
    EXPECT_FALSE(masked->contains("hunter2"));
    EXPECT_FALSE(masked->contains(QString::fromLatin1(kSecret.toUtf8().toBase64())));
}

// The keyring may take its time, or ask the user to unlock it: the start returns at once, with the run
// listed, and no other work of the application runs inside it while the keyring is asked.
TEST_F(TaskDescriptionFileTest, AStartDoesNotWaitForTheKeyring)
{
    const SecretStore::Result stored = KeyringCalls::store(kService, "dave", kSecret);
    ASSERT_TRUE(stored.ok()) << "the keyring refused the password: " << stored.error.toStdString();
    const GridActionPtr action
        = env.addScriptAction("Patient", "printf 'Text: 0\\n'", {"OptionsNIB: " + kPaneName}, {{"username", "dave"}});
    UserDefaults::standardUserDefaults().setValue("KeepTaskDescriptionFiles", true);
    bool otherWorkRan = false;
    // A timer of zero fires as soon as the event loop turns, so the flag shows whether anything
    // inside startTask() ran the loop.
    QTimer::singleShot(0, [&otherWorkRan] { otherWorkRan = true; });

    const TaskPtr task = env.startTask(action);

    EXPECT_FALSE(otherWorkRan) << "the start ran the event loop while it waited for the keyring";
    // The file needs the password, so there is no path until the keyring has answered, although
    // the task is already listed.
    EXPECT_TRUE(task->taskDescriptionPath().isEmpty());
    EXPECT_TRUE(TasksController::sharedTasksController().tasks().contains(task));
    ASSERT_TRUE(env.runUntilFinished(task));
    KeyringCalls::remove(kService, "dave");
    // Proves that the timer does fire once the loop runs; without this the check right after the
    // start could pass for the wrong reason.
    EXPECT_TRUE(otherWorkRan);
    const QMap<QString, QString> variables = DescriptionFileReader(readAll(task->taskDescriptionPath())).variables;
    EXPECT_EQ(variables.value("password"), QString::fromLatin1(kSecret.toUtf8().toBase64()));
}

TEST_F(TaskDescriptionFileTest, AConnectionTestEncodesThePanesPassword)
{
    // The action has no stored options. The task gets only the action file, and the login comes
    // from the variables, as typed values not yet saved, so nothing has to be in the keyring.
    const GridActionPtr action = env.addScriptAction("Tester", "printf 'Text: 0\\n'", {"OptionsNIB: " + kPaneName});
    const TaskPtr task = Task::create();
    task->setActionFile(action->actionFile());
    task->setEvent("test_connection");
    task->setVariables({{"username", "bob"}, {"password", "pw ✓"}});
    const std::optional<QString> text = env.generatedDescription(task, false);
    ASSERT_TRUE(text);
    const QMap<QString, QString> variables = DescriptionFileReader(*text).variables;
    EXPECT_EQ(variables.value("password"), QString::fromLatin1(QString("pw ✓").toUtf8().toBase64()));
    EXPECT_EQ(variables.value("password_variable"), "password");

    const std::optional<QString> masked = env.generatedDescription(task, true);
    ASSERT_TRUE(masked);
    const QMap<QString, QString> maskedVariables = DescriptionFileReader(*masked).variables;
    EXPECT_EQ(maskedVariables.value("password"), "••••");
    EXPECT_EQ(maskedVariables.value("username"), "••••");
    // Only the name of the encoded variable stands here, so it stays readable although it contains
    // "password".
    EXPECT_EQ(maskedVariables.value("password_variable"), "password");
}

TEST_F(TaskDescriptionFileTest, AnUnreadableSecretOpensTheConfigurationInstead)
{
    const GridActionPtr action = env.addScriptAction("Locked", "printf 'Text: 0\\n'", {"OptionsNIB: " + kPaneName},
                                                     {{"username", "nobody-stored-this"}});
    const TaskPtr task = env.startTask(action);
    // The keyring's refusal arrives through the event loop, so the window cannot be expected right
    // after the start.
    ASSERT_TRUE(env.runUntil([&] { return !env.editWindowsShown.isEmpty(); }));
    EXPECT_TRUE(task->taskDescriptionPath().isEmpty());
    EXPECT_FALSE(TasksController::sharedTasksController().hasTasks());
    ASSERT_EQ(env.editWindowsShown.size(), 1);
    EXPECT_EQ(env.editWindowsShown.first()->aId(), action->aId());
    // Hidden files are listed too, because a file still being written has a name that begins with
    // a dot.
    EXPECT_TRUE(QDir(Task::tasksDirectory()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(TaskDescriptionFileTest, ADeletedGridActionStartsNothingButIsStillTheLastRun)
{
    const GridActionPtr action = env.addScriptAction("Gone", "printf 'Text: 0\\n'");
    // Only the stored row goes; the local pointer still carries the id that the last check
    // compares.
    GridDatabase::sharedGridDatabase().getGridActionWithId(action->aId())->remove();
    const TaskPtr task = env.startTask(action);
    EXPECT_FALSE(TasksController::sharedTasksController().hasTasks());
    EXPECT_TRUE(QDir(Task::tasksDirectory()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    ASSERT_TRUE(env.console.lastRunTask());
    EXPECT_EQ(env.console.lastRunTask()->gridAction()->aId(), action->aId());
}

TEST_F(TaskDescriptionFileTest, AValueThatWouldStartAnotherRecordIsRefused)
{
    // The line break puts VARIABLE: at the start of a line, where a script would read it as a
    // record of its own and take "stolen" for its api_key.
    const QString evil = "x\nVARIABLE: \"api_key\" \"stolen\"";
    const GridActionPtr action = env.addScriptAction("Careful", "printf 'Text: 0\\n'", {}, {{"file_name", evil}});
    const TaskPtr task = env.startTask(action, "dragged", {"/tmp/ok.txt"}, {{"dragged_type", "files"}});
    EXPECT_FALSE(TasksController::sharedTasksController().hasTasks());
    EXPECT_TRUE(QDir(Task::tasksDirectory()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    ASSERT_EQ(env.alerts.alerts().size(), 1u);
    EXPECT_EQ(env.alerts.alerts().front().style, AlertHelper::Style::Critical);
    // The alert quotes the refused value, so the user can see which name to change.
    EXPECT_TRUE(env.alerts.alerts().front().message.contains(evil))
        << env.alerts.alerts().front().message.toStdString();
}

// A run refused before it starts has no runner to end it: the tool that asked is told why and that the
// run failed, once, at once.
TEST_F(TaskDescriptionFileTest, ARefusedRunTellsTheToolWhy)
{
    const QString evil = "x\nVARIABLE: \"api_key\" \"stolen\"";
    const struct
    {
        const char* name;
        // A function rather than a ready action, so that each action is created, and in one case
        // deleted, only when its turn comes.
        std::function<GridActionPtr()> makeAction;
        QString reason;
        bool asksTheKeyring;
    } cases[] = {
        {"unreadable secret",
         [this] {
             return env.addScriptAction("Locked", "printf 'Text: 0\\n'", {"OptionsNIB: " + kPaneName},
                                        {{"username", "nobody-stored-this"}});
         },
         "The password of the action 'Locked' could not be read from the keyring", true},
        {"grid action deleted",
         [this] {
             const GridActionPtr action = env.addScriptAction("Gone", "printf 'Text: 0\\n'");
             GridDatabase::sharedGridDatabase().getGridActionWithId(action->aId())->remove();
             return action;
         },
         "The action 'Gone' no longer exists", false},
        {"record break",
         [&] {
             return env.addScriptAction("Careful", "printf 'Text: 0\\n'", {}, {{"file_name", evil}});
         },
         "This value holds a line break followed by a line that the action would read as another of its "
         "settings, so the action was not run:\n\n"
             + evil + "\n\nRename the file or folder and try again.",
         false},
    };
    for (const auto& c : cases) {
        // A new target for each case, so the counts below belong to one run.
        auto origin = std::make_shared<RecordingReplyTarget>();
        env.startTask(c.makeAction(), "dragged", {"/tmp/ok.txt"}, {{"dragged_type", "files"}}, origin);
        // Only the keyring's answer comes later.
        if (c.asksTheKeyring) {
            // Nothing may be reported before the answer; the other two cases must be finished by
            // the time startTask() returns.
            EXPECT_TRUE(origin->finishes.isEmpty()) << c.name;
            ASSERT_TRUE(env.runUntil([&] { return !origin->finishes.isEmpty(); })) << c.name;
        }
        EXPECT_FALSE(TasksController::sharedTasksController().hasTasks()) << c.name;
        // Comparing the whole lists also catches a message or an end that is reported twice.
        EXPECT_EQ(origin->responses, QStringList {"Error: " + c.reason}) << c.name;
        EXPECT_EQ(origin->finishes, QList<bool> {false}) << c.name;
        // The reason has to come before the end: one response had arrived when the run was
        // reported as finished.
        EXPECT_EQ(origin->responsesBeforeFinish, 1) << c.name;
    }
}

TEST_F(TaskDescriptionFileTest, ANewNameNeverMeetsAnExistingFile)
{
    // Each name is taken by creating its file, so later rounds have to avoid up to 199 files. Five
    // digits from 1 to 9 allow 59,049 names.
    for (int i = 0; i < 200; ++i) {
        const QString path = Task::generateTaskDescriptionPath();
        EXPECT_FALSE(QFileInfo::exists(path));
        EXPECT_TRUE(QRegularExpression("/task-[1-9]{5}$").match(path).hasMatch());
        QFile(path).open(QIODevice::WriteOnly);
    }
}

TEST(TaskVariables, ProxiesFromTheSystemsAnswers)
{
    using P = SystemProxy;
    using T = SystemProxy::Type;
    const struct
    {
        const char* name;
        QList<P> http;
        QList<P> https;
        QVariantMap expected;
    } cases[] = {
        {"none", {P {}}, {P {}}, {}},
        {"both",
         {P {T::Http, "proxy.example", 3128}},
         {P {T::Http, "secure.example", 3129}},
         {{"http_proxy", "http://proxy.example:3128"}, {"https_proxy", "https://secure.example:3129"}}},
        {"the first of two wins",
         {P {T::Http, "one.example", 1}, P {T::Http, "two.example", 2}},
         {},
         {{"http_proxy", "http://one.example:1"}}},
        {"a local proxy for HTTPS only is the HTTP proxy",
         {},
         {P {T::Http, "localhost", 8080}},
         {{"http_proxy", "http://localhost:8080"}}},
        {"SOCKS is skipped", {P {T::Socks5, "socks.example", 1080}}, {}, {}},
        {"a local proxy of any type is the HTTP proxy",
         {},
         {P {T::Socks5, "127.0.0.1", 1080}, P {T::Http, "secure.example", 3129}},
         {{"http_proxy", "http://127.0.0.1:1080"}, {"https_proxy", "https://secure.example:3129"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Task::proxyVariablesForProxies(c.http, c.https), c.expected) << c.name;
    // The host is compared with its case, so "LOCALHOST" does not count as local.
    EXPECT_TRUE(Task::isLocalProxyHost("127.0.0.1"));
    EXPECT_FALSE(Task::isLocalProxyHost("LOCALHOST"));
}

TEST(TaskVariables, VersionsAreThreeNumbers)
{
    // Up to three numbers are read from the front and missing ones become 0. Reading stops at the
    // first part without a number, so "12.x.4" loses its 4. A number too large to hold becomes 0
    // without ending the reading: "99999999999999999999.1" gives 0.1.0.
    const std::pair<QString, QString> cases[] = {
        {"12", "12.0.0"},
        {"22.04", "22.4.0"},
        {"6.1.0-18-amd64", "6.1.0"},
        {"13.2.1.5", "13.2.1"},
        {"", "0.0.0"},
        {"  7.3", "7.3.0"},
        {"12.x.4", "12.0.0"},
        {"1..2", "1.0.0"},
        {"v12", "0.0.0"},
        {"12.", "12.0.0"},
        {"99999999999999999999.1", "0.1.0"},
    };
    for (const auto& [given, expected] : cases)
        EXPECT_EQ(Task::versionTriple(given), expected) << given.toStdString();
    // The key has to start its line, so OTHER_VERSION_ID does not count. Quotes around the value
    // are optional, a value with a stray quote inside is passed over for the next match, and a
    // missing or empty one gives an empty string.
    const std::pair<QString, QString> releases[] = {
        {"NAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\nVERSION=\"12 (bookworm)\"\n", "12"},
        {"ID=fedora\nVERSION_ID=40\n", "40"},
        {"VERSION_ID=\"22.04\"", "22.04"},
        {"ID=arch\nBUILD_ID=rolling\n", ""},
        {"OTHER_VERSION_ID=3\nVERSION_ID=\"5\"\n", "5"},
        {"VERSION_ID=\"1\"2\"\nVERSION_ID=7\n", "7"},
        {"VERSION_ID=\"\"\n", ""},
    };
    for (const auto& [osRelease, expected] : releases)
        EXPECT_EQ(Task::versionIdOfOsRelease(osRelease), expected) << osRelease.toStdString();
    EXPECT_TRUE(ProcessInformation::isArm64("aarch64"));
    EXPECT_TRUE(ProcessInformation::isArm64("arm64"));
    EXPECT_FALSE(ProcessInformation::isArm64("x86_64"));
}

} // namespace
