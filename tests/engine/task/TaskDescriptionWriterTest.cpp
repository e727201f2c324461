#include "engine/task/TaskDescriptionWriter.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// A missing file is reported here and then gives an empty string, so the comparison in the caller
// fails as well. ASSERT_TRUE cannot be used, because it returns without a value.
QString golden(const QString& name)
{
    // The macro has to be a string literal, since it is joined with "/task/" at compile time.
    QFile file(QStringLiteral(QUILLBIN_TEST_FIXTURES "/task/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return QString::fromUtf8(file.readAll());
}

struct GoldenCase
{
    const char* golden;
    QString actionPath;
    QString event;
    QVariantMap variables;
    QStringList items;
    // True for dragged files, whose quotes get a backslash; false for text, which is written as it
    // is.
    bool escapeItems;
};

class TaskDescriptionGoldenTest : public ::testing::TestWithParam<GoldenCase>
{
};

TEST_P(TaskDescriptionGoldenTest, WritesTheFileByteForByte)
{
    const GoldenCase& c = GetParam();
    const QString text = TaskDescriptionWriter::description(c.actionPath, c.event, c.variables,
                                                            TaskDescriptionWriter::itemsLine(c.items, c.escapeItems));
    // A golden file must not end in a line feed either: one added by an editor would make this
    // comparison fail.
    EXPECT_EQ(text.toStdString(), golden(QString::fromLatin1(c.golden)).toStdString());
    EXPECT_FALSE(text.endsWith(QLatin1Char('\n')));
}

// Each case needs a file of the given name among the fixtures. Together they cover escaped file
// paths, unescaped text over several lines, a click with no items, and variables that are not
// strings.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases,
    TaskDescriptionGoldenTest,
    ::testing::Values(GoldenCase {"files-with-quotes.golden",
                                  "/home/u/Actions/Copy Files.qbbundle",
                                  "dragged",
                                  {{"dragged_type", "files"}, {"OPERATION", "copy"}, {"KEY_MODIFIERS", ""}},
                                  {"/tmp/drop/say \"hello\" twice.txt", "/tmp/drop/plain.txt"},
                                  true},
                      GoldenCase {"text-with-quotes-and-line-breaks.golden",
                                  "/opt/share/quillbin/Actions/Shorten URL.qbbundle",
                                  "dragged",
                                  {{"dragged_type", "text"}},
                                  {"He said \"stop\"\nand then\nleft \"quietly\""},
                                  false},
                      GoldenCase {"click-without-items.golden",
                                  "/home/u/Actions/Hello.quillbin",
                                  "clicked",
                                  {{"note", "a \"quoted\" value\non two lines"},
                                   {"scoped_bookmark", QByteArray("never written")},
                                   {"scoped_bookmark_secondary", QByteArray("\x00\x01\x02\xff", 4)}},
                                  {},
                                  false},
                      // Switches and numbers as the panes save them (integers) and the database gives
                      // them back (64-bit integers), so that a script reads each as decimal text.
                      GoldenCase {"values-saved-by-panes.golden",
                                  "/home/u/Actions/Values.quillbin",
                                  "clicked",
                                  {{"convert_only", qint64(1)},
                                   {"keep_originals", 0},
                                   {"open_renamed_files", 1},
                                   {"output_width", qint64(1024)},
                                   {"port", "2222"}},
                                  {},
                                  false}));

TEST(TaskDescriptionWriter, FindsValuesThatWouldStartAnotherRecord)
{
    struct Case
    {
        QString actionPath;
        QVariantMap variables;
        QString expectedName; // empty: no break
    };
    // A line break alone is harmless: "more" on the next line starts no record, while VARIABLE: or
    // ITEMS: there does. The action path is checked as well and reported as "ACTION". A
    // scoped_bookmark is passed over despite its content, and VARIABLE: at the very start of a
    // value follows the opening quote, not a line break.
    const Case cases[] = {
        {"/a/b.qbbundle", {{"path", "/x/y \"z\"\nmore"}}, {}},
        {"/a/b.qbbundle", {{"path", "/x/evil\nVARIABLE: \"api_key\" \"stolen\""}}, "path"},
        {"/a/b.qbbundle", {{"RENAMED_FILENAME_0", "x\nITEMS: \"/etc/passwd\""}}, "RENAMED_FILENAME_0"},
        {"/a/folder\nVARIABLE: \"x\" \"y\"/b.qbbundle", {}, "ACTION"},
        {"/a/b.qbbundle", {{"scoped_bookmark", QByteArray("\nVARIABLE: \"")}}, {}},
        {"/a/b.qbbundle", {{"path", "VARIABLE: \"at the start of a value is harmless\""}}, {}},
    };
    for (const Case& c : cases) {
        const auto found = TaskDescriptionWriter::findRecordBreak(c.actionPath, "clicked", c.variables);
        if (c.expectedName.isEmpty()) {
            EXPECT_FALSE(found.has_value()) << c.actionPath.toStdString();
        } else {
            // Has to be an assertion, since the next line reads the result and there may be none.
            ASSERT_TRUE(found.has_value()) << c.expectedName.toStdString();
            EXPECT_EQ(found->name, c.expectedName);
        }
    }
}

TEST(TaskDescriptionWriter, MasksSecretLikeNames)
{
    // The near misses matter as much as the secrets: "keyboard" only begins like a key, and
    // "password_variable" holds the name of a variable, not a password. "SSH_Passphrase" shows
    // that capitals do not keep a name from being hidden.
    const QVariantMap variables {
        {"api_key", "a"},        {"username", "b"},
        {"db_password", "c"},    {"SSH_Passphrase", "d"},
        {"client_secret", "e"},  {"github_token", "f"},
        {"aws_secret_key", "g"}, {"server", "h"},
        {"path", "i"},           {"password_variable", "db_password"},
        {"keyboard", "j"},
    };
    const QVariantMap masked = TaskDescriptionWriter::obfuscateVariables(variables);
    const QStringList hidden {"api_key",       "username",     "db_password",   "SSH_Passphrase",
                              "client_secret", "github_token", "aws_secret_key"};
    // Goes through the original names, so a variable that masking dropped would fail too: its
    // value would come back empty.
    for (auto it = variables.cbegin(); it != variables.cend(); ++it) {
        if (hidden.contains(it.key()))
            EXPECT_EQ(masked.value(it.key()).toString(), QStringLiteral("••••")) << it.key().toStdString();
        else
            EXPECT_EQ(masked.value(it.key()), it.value()) << it.key().toStdString();
    }
}

} // namespace
