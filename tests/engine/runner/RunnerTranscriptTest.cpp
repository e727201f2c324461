/*
 * Runs scripts through the real runner and checks both directions: the JSON report of what the
 * action was given, and the lines, exit code and files that come back. Fixtures are run in Ruby
 * and in Python against one shared expectation, which holds the two helper libraries to the same
 * behaviour. Further tests cover cancelling, the choice of interpreter, a single script file and a
 * request past a proxy. Each test keeps its task file and the action's output in a temporary
 * folder of its own.
 */
#include "RunnerFixtures.h"
#include "RunnerProcess.h"
#include "support/LocalHttpServer.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <gtest/gtest.h>

namespace {

// The three parameterised suites below take their languages from here; a new entry needs a probe
// bundle of the same name among the fixtures.
const QStringList kLanguages {QStringLiteral("Ruby"), QStringLiteral("Python")};

QMap<QString, QString> placeholders(const QString& language, const QString& work)
{
    return {{QStringLiteral("ACTION"), RunnerFixtures::probeAction(language)},
            {QStringLiteral("WORK"), work},
            {QStringLiteral("HOME"), QDir::homePath()}};
}

// A file that is missing or is not valid JSON gives an empty object, which then fails in the
// caller's comparison. The placeholders are replaced before parsing, so a value containing a quote
// or backslash would have to be escaped for JSON already.
QJsonObject readJson(const QString& path, const QMap<QString, QString>& replacements = {})
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    for (auto it = replacements.begin(); it != replacements.end(); ++it)
        text.replace(QLatin1Char('@') + it.key() + QLatin1Char('@'), it.value());
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

// A process that has exited, or that the system holds only as a zombie, is gone.
bool processGone(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return true;
    const QByteArray fields = status.readAll();
    // The state letter follows the process name, which stands in parentheses and may hold a ")"
    // itself, so the search starts from the last one: in "42 (a) b) Z 1" two characters further on
    // is the Z. If the process vanishes between opening and reading, the empty text gives false
    // and a polling caller asks again.
    return fields.mid(fields.lastIndexOf(')') + 2, 1) == "Z";
}

// --- What the action is given: fixtures read by both libraries give the same report ---

struct ReportCase
{
    const char* fixture;
    const char* expected;
};

class RunnerReportTest : public ::testing::TestWithParam<std::tuple<ReportCase, QString>>
{
};

TEST_P(RunnerReportTest, ActionReceivesExactlyWhatTheFileSays)
{
    const auto& [reportCase, language] = GetParam();
    QTemporaryDir work;
    // The same map fills in the task and the expected report, so both name the same paths.
    const auto replacements = placeholders(language, work.path());
    RunnerProcess runner(RunnerFixtures::write(
        RunnerFixtures::fixture(QString::fromLatin1(reportCase.fixture), replacements), work.path()));
    runner.start();
    ASSERT_TRUE(runner.waitForFinished());

    EXPECT_TRUE(runner.succeeded()) << runner.output().constData();
    // The whole output has to be this one line; a warning from an interpreter would show up here,
    // because error output is merged in.
    EXPECT_EQ(runner.lines(), QStringList {QStringLiteral("Text: reported")});
    QJsonObject report = readJson(work.filePath(QStringLiteral("report.json")));
    // Interpreter and language differ between the two runs, so both are taken out before the
    // report is compared with the one expected file.
    const QString executable = report.take(QStringLiteral("executable")).toString();
    report.remove(QStringLiteral("language"));
    const QJsonObject expected = readJson(
        QStringLiteral(QUILLBIN_TEST_FIXTURES "/runner/") + QString::fromLatin1(reportCase.expected), replacements);
    EXPECT_EQ(report, expected) << QJsonDocument(report).toJson().constData();
    if (language == QLatin1String("Python")) {
        // This is the path the RunnerProcess constructor puts into PYTHON_PATH.
        EXPECT_EQ(executable, RunnerProcess::pythonInterpreter());
    }
}

// Four fixtures in two languages make eight tests. No naming function is given, so GoogleTest
// numbers them from 0 to 7.
INSTANTIATE_TEST_SUITE_P(
    Fixtures,
    RunnerReportTest,
    ::testing::Combine(::testing::Values(ReportCase {"files.task", "files.expected.json"},
                                         ReportCase {"text-smuggle.task", "text-smuggle.expected.json"},
                                         ReportCase {"files-smuggle.task", "files-smuggle.expected.json"},
                                         ReportCase {"clicked.task", "clicked.expected.json"}),
                       ::testing::ValuesIn(kLanguages)));

// --- What the application sees: the transcript of each run ---

struct TranscriptCase
{
    // Joined with the language to form the test's name, as in "FolderChooserCancelledRuby", so it
    // may hold only letters and digits.
    const char* name;
    const char* fixture;
    QByteArray folderAnswer; // "@WORK@" stands for the test's folder
    int exitCode;
    QStringList lines; // the whole transcript; empty when only `contains` is checked
    QStringList contains;
};

class RunnerTranscriptTest : public ::testing::TestWithParam<std::tuple<TranscriptCase, QString>>
{
};

TEST_P(RunnerTranscriptTest, TranscriptIsAsExpected)
{
    const auto& [transcript, language] = GetParam();
    QTemporaryDir work;
    // @WORK@ has two meanings in this test: inside the fixture it is the temporary folder, while
    // in the folder answer and the expected lines it is this subfolder. Its blanks, quotes and
    // non-ASCII letters have to survive the way to the script and back.
    const QString folder = work.filePath(QStringLiteral("Ordner ü 日本 \"x\""));
    QDir().mkpath(folder);
    RunnerProcess runner(RunnerFixtures::write(
        RunnerFixtures::fixture(QString::fromLatin1(transcript.fixture), placeholders(language, work.path())),
        work.path()));
    // The case is const and shared by the runs, so the replacement is made in a copy.
    runner.setFolderAnswer(QByteArray(transcript.folderAnswer).replace("@WORK@", folder.toUtf8()));
    runner.start();
    ASSERT_TRUE(runner.waitForFinished());

    EXPECT_EQ(runner.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(runner.exitCode(), transcript.exitCode) << runner.output().constData();
    QStringList lines = runner.lines();
    // The folder's path changes with every run, so it is turned back into the placeholder before
    // comparing.
    lines.replaceInStrings(folder, QStringLiteral("@WORK@"));
    if (!transcript.lines.isEmpty()) {
        EXPECT_EQ(lines, transcript.lines);
    }
    for (const QString& expected : transcript.contains)
        EXPECT_TRUE(lines.join(QLatin1Char('\n')).contains(expected)) << expected.toStdString();
}

const TranscriptCase kTranscripts[] = {
    {"TextWithQuotesAndLineBreaks",
     "text-quotes.task",
     "0",
     0,
     {QStringLiteral("Text: He said \"hi\" \" \" and left.[;nSecond line: with colon[;n\"quoted last line\"")},
     {}},
    {"ProgressOnlyEndsWithoutResult",
     "progress-only.task",
     "0",
     0,
     {QStringLiteral("Begin_Message: Halfway"), QStringLiteral("Progress: 50"), QStringLiteral("Text: 0")},
     {}},
    {"NonAsciiFolderChosen",
     "select-folder.task",
     "@WORK@",
     0,
     {QStringLiteral("Select_Folder: Choose where to save"), QStringLiteral("Text: @WORK@")},
     {}},
    {"FolderChooserCancelled",
     "select-folder.task",
     "0",
     0,
     {QStringLiteral("Select_Folder: Choose where to save"), QStringLiteral("Text: cancelled")},
     {}},
    {"CommandsAreEncodedAndEmptyOnesSkipped",
     "messages.task",
     "@WORK@",
     0,
     {QStringLiteral("Alert_Title: Alert title"), QStringLiteral("Alert: first line[;nsecond line[;nthird"),
      QStringLiteral("stray output"), QStringLiteral("Select_Folder: Choose a folder"),
      QStringLiteral("Save_Value_Name: last_folder"), QStringLiteral("Save_Value: @WORK@"),
      QStringLiteral("Remove_Value_Name: old_value"), QStringLiteral("Add_Dropbar: /tmp/one"),
      QStringLiteral("Add_Dropbar: /tmp/two"), QStringLiteral("Complete_Add_Dropbar: 1"), QStringLiteral("Progress: 0"),
      QStringLiteral("Progress: 12.35"), QStringLiteral("Determinate: 0"), QStringLiteral("URL_Title: A title"),
      QStringLiteral("URL: https://example.invalid/short")},
     {}},
    {"CommandOutputBecomesProgress",
     "command.task",
     "0",
     0,
     {QStringLiteral("Progress: 5"), QStringLiteral("Progress: 10"), QStringLiteral("Progress: 55"),
      QStringLiteral("Text: status=3 lines=5%|10%|10%|55.5% done|last")},
     {}},
    {"ExceptionExitsNonZeroWithBacktrace",
     "raise.task",
     "0",
     1,
     {},
     {QStringLiteral("probe failure: the action broke"), QStringLiteral("deeper_helper"), QStringLiteral("action.")}},
};

INSTANTIATE_TEST_SUITE_P(Fixtures,
                         RunnerTranscriptTest,
                         ::testing::Combine(::testing::ValuesIn(kTranscripts), ::testing::ValuesIn(kLanguages)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).toStdString();
                         });

class RunnerLanguageTest : public ::testing::TestWithParam<QString>
{
};

// The transcript can only show that the folder's name came back intact; the file found here proves
// that the action could also use it as a path.
TEST_P(RunnerLanguageTest, FolderChosenInTheQuestionIsWrittenTo)
{
    QTemporaryDir work;
    const QString folder = work.filePath(QStringLiteral("Ordner ü 日本"));
    QDir().mkpath(folder);
    RunnerProcess runner(RunnerFixtures::write(
        RunnerFixtures::fixture(QStringLiteral("select-folder.task"), placeholders(GetParam(), work.path())),
        work.path()));
    runner.setFolderAnswer(folder.toUtf8());
    runner.start();
    ASSERT_TRUE(runner.waitForFinished());
    QFile written(folder + QStringLiteral("/probe.txt"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), "written");
}

// A cancel signals the runner's whole process group: the action and the tool it started both stop.
TEST_P(RunnerLanguageTest, TerminatingTheGroupStopsTheActionAndItsChildren)
{
    QTemporaryDir work;
    RunnerProcess runner(RunnerFixtures::write(
        RunnerFixtures::fixture(QStringLiteral("sleep.task"), placeholders(GetParam(), work.path())), work.path()));
    runner.start();
    // Waits for a complete line, because a signal sent earlier could arrive before the tool was
    // started, and a partial line could hold only half of its pid.
    ASSERT_TRUE(runner.waitForOutput("\n"));
    const QString line = runner.lines().value(0);
    ASSERT_TRUE(line.startsWith(QStringLiteral("Begin_Message: sleeping "))) << line.toStdString();
    // In "Begin_Message: sleeping 4711" the parts are numbered from 0, so part 2 is the pid. Text
    // that is not a number becomes 0.
    const qint64 sleepPid = line.section(QLatin1Char(' '), 2).toLongLong();
    // There is no /proc/0, so processGone() would report a pid of 0 as gone and the test would
    // pass without having checked anything.
    ASSERT_GT(sleepPid, 0);

    runner.terminateGroup();
    ASSERT_TRUE(runner.waitForFinished());
    EXPECT_FALSE(runner.succeeded());
    // The tool is not the test's own child, so waitForFinished() says nothing about it. It may end
    // a little after the runner and is therefore polled for up to 30 seconds.
    EXPECT_TRUE(QTest::qWaitFor([sleepPid] { return processGone(sleepPid); }, 30000));
}

// Without PYTHON_PATH the runner falls back to the interpreter link in its own folder, never to
// whatever python3 comes first on the PATH.
TEST(RunnerPythonTest, WithoutPythonPathTheLinkInTheLibFolderRuns)
{
    QTemporaryDir work;
    RunnerProcess runner(RunnerFixtures::write(
        RunnerFixtures::fixture(QStringLiteral("clicked.task"), placeholders(QStringLiteral("Python"), work.path())),
        work.path()));
    // The constructor sets this variable for every run, so it has to be taken out before start()
    // passes the environment on.
    runner.unsetEnvironment(QStringLiteral("PYTHON_PATH"));
    runner.start();
    ASSERT_TRUE(runner.waitForFinished());
    EXPECT_TRUE(runner.succeeded()) << runner.output().constData();
    // Success alone would not tell which interpreter ran, since another python3 could manage the
    // same script; the path the action reports does.
    EXPECT_EQ(readJson(work.filePath(QStringLiteral("report.json"))).value(QStringLiteral("executable")).toString(),
              RunnerProcess::pythonInterpreter());
}

TEST(RunnerSingleScriptTest, AScriptFileRunsAsRubyInItsFolder)
{
    QTemporaryDir work;
    // Here the action is a single script file instead of a bundle, and description() writes its
    // task directly, without a fixture.
    RunnerProcess runner(RunnerFixtures::write(
        RunnerFixtures::description(QStringLiteral(QUILLBIN_TEST_FIXTURES "/runner/actions/Probe Script.quillbin"),
                                    QStringLiteral("clicked"), {{QStringLiteral("probe"), QStringLiteral("none")}}),
        work.path()));
    runner.start();
    ASSERT_TRUE(runner.waitForFinished());
    EXPECT_TRUE(runner.succeeded()) << runner.output().constData();
    // The line ends with the name of the folder the script ran in, which is the one that holds it.
    EXPECT_EQ(runner.lines(), QStringList {QStringLiteral("Text: single script run in actions")});
}

// Requests to this machine skip the proxy the application passed on (here one that answers nothing).
TEST_P(RunnerLanguageTest, HttpRequestReachesALocalServerPastTheProxy)
{
    QTemporaryDir work;
    LocalHttpServer server(201, "created ü");
    // RunnerProcess strips the usual proxy variables from the environment, so the proxy is named
    // in the task itself. A request sent to it would never reach the server and the expected
    // answer would be missing.
    const QString text = RunnerFixtures::fixture(QStringLiteral("http.task"), placeholders(GetParam(), work.path()))
                             .replace(QStringLiteral("@SERVER@"), server.address())
        + QStringLiteral("\nVARIABLE: \"http_proxy\" \"http://127.0.0.1:9\"");
    RunnerProcess runner(RunnerFixtures::write(text, work.path()));
    runner.start();
    ASSERT_TRUE(runner.waitForFinished());

    EXPECT_EQ(runner.lines(), QStringList {QStringLiteral("Text: 201 created ü")});
    // Stops the test if nothing arrived, because first() needs an entry, and also fails if the
    // request was sent twice.
    ASSERT_EQ(server.requests().size(), 1);
    const LocalHttpServer::Request request = server.requests().first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/probe?q=1");
    EXPECT_EQ(request.body, "payload");
    // The header carries the language in lower case, "ruby" for Ruby, which shows that the
    // action's own headers are sent along.
    EXPECT_EQ(request.headers.value("x-probe"), GetParam().toLower().toUtf8());
}

INSTANTIATE_TEST_SUITE_P(Languages, RunnerLanguageTest, ::testing::ValuesIn(kLanguages), [](const auto& info) {
    return info.param.toStdString();
});

} // namespace
