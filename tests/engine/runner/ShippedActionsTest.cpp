/*
 * Checks the bundled actions at three levels: the parsed header and icon of each bundle, the line
 * layout of the two templates, and complete runs of the URL shortener. The first two only read
 * files. The shortener cases write a description file, start a runner process on it and compare
 * both the lines it printed and the request that reached a local HTTP server. Table rows drive the
 * parameterised tests, and the name in a row also names its test.
 */
#include "RunnerFixtures.h"
#include "RunnerProcess.h"
#include "engine/catalogue/ActionFileParser.h"
#include "support/LocalHttpServer.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <string>

namespace {

// Expected header values of one bundle. The name both finds the bundle and is compared with the
// parsed action name, so a bundle whose folder and header disagree fails.
struct ShippedAction
{
    const char* name;
    bool python;
    const char* optionsPane;
    bool usesSelectedItem;
};

const ShippedAction kShippedActions[] = {
    {"Move Files", false, "ChooseFolder", true},
    {"Copy Files", false, "ChooseFolder", true},
    {"Rename & Move Files", false, "ChooseFolderRename", true},
    {"Rename & Copy Files", false, "ChooseFolderRename", true},
    {"Shorten URL", true, "TinyURL", false},
    {"Custom Action Ruby Template", false, "", false},
    {"Custom Action Python Template", true, "", false},
};

class ShippedActionTest : public ::testing::TestWithParam<ShippedAction>
{
};

TEST_P(ShippedActionTest, HeaderIsValidForThisVersionAndIconIsDrawn)
{
    const ShippedAction& shipped = GetParam();
    const ActionFilePtr actionFile
        = ActionFileParser::processPath(RunnerFixtures::shippedAction(QString::fromUtf8(shipped.name)));
    // The pointer is dereferenced from here on, so a bundle that can't be parsed has to end the
    // test now.
    ASSERT_TRUE(actionFile);
    QString problems;
    EXPECT_TRUE(ActionFileParser::validateMetaData(*actionFile, false, &problems)) << problems.toStdString();
    EXPECT_EQ(actionFile->actionName(), QString::fromUtf8(shipped.name));
    EXPECT_EQ(actionFile->isPythonAction(), shipped.python);
    EXPECT_EQ(actionFile->optionsNib(), QString::fromUtf8(shipped.optionsPane));
    EXPECT_EQ(actionFile->useSelectedItemNameAndIcon(), shipped.usesSelectedItem);
    EXPECT_EQ(actionFile->version(), QStringLiteral("1.0"));
    EXPECT_EQ(actionFile->minQuillbinVersion(), QStringLiteral("4.0"));
    // QImage gives a null image of size 0 by 0 for a file it can't load, so the size check also
    // covers a missing or broken icon.
    const QImage icon(actionFile->bundlePath() + QStringLiteral("/icon.png"));
    EXPECT_EQ(icon.size(), QSize(256, 256));
}

// GoogleTest takes no spaces or punctuation in test names, so these are stripped: "Rename & Move
// Files" becomes "RenameMoveFiles". Names must still differ after that.
INSTANTIATE_TEST_SUITE_P(Actions, ShippedActionTest, ::testing::ValuesIn(kShippedActions), [](const auto& info) {
    return QString::fromUtf8(info.param.name).remove(QRegularExpression("\\W")).toStdString();
});

// Installing a copy of a template without its comments drops comment lines, and blank lines only at
// lines 16 to 22 and at line 33 (35 in Python); the templates are laid out so that what is left
// reads well: the header, one blank line, then the code.
TEST(ActionTemplatesTest, CommentBlockFitsTheLinesThatInstallingWithoutCommentsDrops)
{
    // Both numbers are zero-based indexes into the split lines, so 33 is the 34th line of the Ruby
    // script. A template needs at least one more line after it, because the checks below read
    // index lastDropped + 1.
    for (const auto& [name, lastDropped] : {std::pair {"Custom Action Ruby Template.qbbundle/action.rb", 33},
                                            std::pair {"Custom Action Python Template.qbbundle/action.py", 35}}) {
        SCOPED_TRACE(name);
        QFile script(RunnerProcess::actionsFolder() + QLatin1Char('/') + QString::fromUtf8(name));
        ASSERT_TRUE(script.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(script.readAll()).split(QLatin1Char('\n'));
        QList<int> blank;
        for (int i = 0; i <= lastDropped; ++i) {
            // A line of spaces counts as blank. Any other line in the block must begin with "# ",
            // so a bare "#" fails.
            if (lines[i].trimmed().isEmpty())
                blank << i;
            else
                EXPECT_TRUE(lines[i].startsWith(QLatin1String("# "))) << i;
        }
        // The blanks at 16, 22 and lastDropped lie where installing drops them. Only the one at 11
        // survives, and it separates the header from the code.
        EXPECT_EQ(blank, (QList<int> {11, 16, 22, lastDropped}));
        EXPECT_FALSE(lines[lastDropped + 1].trimmed().isEmpty());
        EXPECT_FALSE(lines[lastDropped + 1].startsWith(QLatin1Char('#')));
    }
}

// One run of the shortener: the dropped text, the server's canned reply, the exact output lines
// and the request target expected.
struct ShortenCase
{
    const char* name;
    const char* dropped;
    int status;
    QByteArray answer;
    QStringList transcript;
    QByteArray requested; // empty: no request is made
};

// The table keeps plain pointers into these strings, so they must live as long as it does and be
// defined before it; objects in one source file are initialised in order of definition.
const std::string kTenThousandLettersText(10000, 'y');
const char* const kTenThousandLetters = kTenThousandLettersText.c_str();
// A DNS label may have at most 63 characters, so this one is too long by one.
const std::string kLabelOf64LettersText = std::string(64, 'a') + ".example.com";
const char* const kLabelOf64Letters = kLabelOf64LettersText.c_str();

const ShortenCase kShortenCases[] = {
    {"Shortened",
     "example.com/path?x=1&y=ü",
     200,
     "https://short.test/abc\n",
     {QStringLiteral("Begin_Message: Getting shortened URL"), QStringLiteral("Determinate: 0"),
      QStringLiteral("Finish_Message: URL is now on clipboard"), QStringLiteral("URL: https://short.test/abc")},
     "/api-create.php?url=http%3A%2F%2Fexample.com%2Fpath%3Fx%3D1%26y%3D%C3%BC"},
    {"NotAnAddress", "a sentence, not an address", 200, "", {QStringLiteral("Fail: Invalid URL")}, ""},
    {"HostTooLong", kTenThousandLetters, 200, "", {QStringLiteral("Fail: Invalid URL")}, ""},
    {"HostLabelTooLong", kLabelOf64Letters, 200, "", {QStringLiteral("Fail: Invalid URL")}, ""},
    {"ServerError",
     "https://example.com/",
     500,
     "oops",
     {QStringLiteral("Begin_Message: Getting shortened URL"), QStringLiteral("Determinate: 0"),
      QStringLiteral("Error_Title: URL Shortener Error"),
      QStringLiteral("Error: Error shortening URL - HTTP status code 500.")},
     "/api-create.php?url=https%3A%2F%2Fexample.com%2F"},
    {"AnswerIsNoAddress",
     "https://example.com/",
     200,
     "Rate limit reached",
     {QStringLiteral("Begin_Message: Getting shortened URL"), QStringLiteral("Determinate: 0"),
      QStringLiteral("Fail: Error shortening URL")},
     "/api-create.php?url=https%3A%2F%2Fexample.com%2F"},
};

class ShortenUrlTest : public ::testing::TestWithParam<ShortenCase>
{
};

TEST_P(ShortenUrlTest, AsksTheConfiguredServiceAndReportsTheShortAddress)
{
    const ShortenCase& shorten = GetParam();
    QTemporaryDir work;
    // The server has to exist before the description is written, because its address goes into the
    // service_url variable.
    LocalHttpServer server(shorten.status, shorten.answer);
    RunnerProcess runner(RunnerFixtures::write(
        RunnerFixtures::description(
            RunnerFixtures::shippedAction(QStringLiteral("Shorten URL")), QStringLiteral("dragged"),
            {{QStringLiteral("dragged_type"), QStringLiteral("text")},
             {QStringLiteral("service_url"), server.address() + QStringLiteral("/api-create.php")}},
            {QString::fromUtf8(shorten.dropped)}),
        work.path()));
    runner.start();
    ASSERT_TRUE(runner.waitForFinished());

    // This holds for the error rows too: the action reports a bad address or a failed request in
    // its output lines, not as a failed run.
    EXPECT_TRUE(runner.succeeded()) << runner.output().constData();
    EXPECT_EQ(runner.lines(), shorten.transcript);
    // Exactly one request is allowed, so a retry would fail. The assertion also protects the call
    // to first() below from an empty list.
    ASSERT_EQ(server.requests().size(), shorten.requested.isEmpty() ? 0 : 1);
    if (!shorten.requested.isEmpty()) {
        EXPECT_EQ(server.requests().first().target, shorten.requested);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ShortenUrlTest, ::testing::ValuesIn(kShortenCases), [](const auto& info) {
    return std::string(info.param.name);
});

} // namespace
