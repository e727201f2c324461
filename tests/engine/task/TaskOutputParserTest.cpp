/*
 * Checks, from a table, how a chunk of script output is split into commands and plain text. Each
 * row pairs a chunk with the elements expected from it, in order, and one parameterized test
 * compares the count and then each element. PrintTo makes a mismatch readable.
 */
#include "engine/task/TaskOutputParser.h"

#include <gtest/gtest.h>

// Found by GoogleTest through argument-dependent lookup, so it lives beside the type.
static void PrintTo(const TaskOutputElement& e, std::ostream* os)
{
    if (e.isCommand)
        *os << "command{" << e.command.toStdString() << " | " << e.message.toStdString() << "}";
    else
        *os << "text{" << e.text.toStdString() << "}";
}

namespace {

using E = TaskOutputElement;

struct ParseCase
{
    // Used in failure messages to tell which row broke.
    const char* name;
    QString chunk;
    QList<TaskOutputElement> expected;
};

class TaskOutputParserTest : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(TaskOutputParserTest, SplitsCommandsAndText)
{
    const ParseCase& c = GetParam();
    const QList<TaskOutputElement> elements = TaskOutputParser::extractCommands(c.chunk);
    // Stops here on a different count, because the loop below indexes both lists with the same
    // number.
    ASSERT_EQ(elements.size(), c.expected.size()) << c.name;
    for (qsizetype i = 0; i < elements.size(); ++i)
        EXPECT_EQ(elements[i], c.expected[i]) << c.name << " element " << i;
}

// A line is a command when there is something on both sides of its first ": ", so "Begin_Message:
// a: b" gives the name "Begin_Message" and the message "a: b". If one side is empty, the other
// becomes text without a line feed; if both are, the line vanishes. A line without the separator
// keeps its white space and gets a line feed even where the chunk had none, as "world" does. In
// messages "[;n" stands for a line break.
INSTANTIATE_TEST_SUITE_P(
    Protocol,
    TaskOutputParserTest,
    ::testing::Values(
        ParseCase {"plain command", "Progress: 50\n", {E::makeCommand("Progress", "50")}},
        ParseCase {"further separators are kept", "Begin_Message: a: b\n", {E::makeCommand("Begin_Message", "a: b")}},
        ParseCase {"a time and a colon without a blank are kept",
                   "Text: Time: 10:30, see a:b\n",
                   {E::makeCommand("Text", "Time: 10:30, see a:b")}},
        ParseCase {"a message ending in a separator is trimmed", "Alert: note: \n", {E::makeCommand("Alert", "note:")}},
        ParseCase {"no blank after the colon is text", "Progress:50\n", {E::makeText("Progress:50\n")}},
        ParseCase {"lower-case names are still commands", "progress: 5", {E::makeCommand("progress", "5")}},
        ParseCase {"escaped line break", "Text: one[;ntwo", {E::makeCommand("Text", "one\ntwo")}},
        ParseCase {"leading separator", ": hello there", {E::makeText("hello there")}},
        ParseCase {
            "command without message", "Progress: \nText: 0", {E::makeText("Progress"), E::makeCommand("Text", "0")}},
        ParseCase {"only separators", "x\n: \ny", {E::makeText("x\n"), E::makeText("y\n")}},
        ParseCase {"carriage return trimmed from a message",
                   "URL: http://e.example/a\r\n",
                   {E::makeCommand("URL", "http://e.example/a")}},
        ParseCase {
            "carriage return kept in text", "hello\r\nworld", {E::makeText("hello\r\n"), E::makeText("world\n")}},
        ParseCase {"command name is not trimmed", " Text : x", {E::makeCommand("Text ", "x")}},
        ParseCase {"blank lines vanish",
                   "\n\n  \nText: a\n\n\nAlert: b\n\n",
                   {E::makeCommand("Text", "a"), E::makeCommand("Alert", "b")}},
        ParseCase {"white space only", " \n\t \n", {}},
        ParseCase {"untrimmed plain text inside the chunk",
                   "a\n  indented  \nb",
                   {E::makeText("a\n"), E::makeText("  indented  \n"), E::makeText("b\n")}},
        ParseCase {"message trimmed at both ends only", "Alert:  a :  b  ", {E::makeCommand("Alert", "a :  b")}},
        ParseCase {"text zero", "Text: 0", {E::makeCommand("Text", "0")}}));

} // namespace
