#include "engine/console/ConsoleHistory.h"

#include <QString>

#include <functional>
#include <gtest/gtest.h>

namespace {

using Color = TaskConsole::Color;

// Plays the console's view: a text that takes the history's changes as they come.
struct View
{
    // Takes batches until no change is left. The removal is applied before the new pieces because
    // it counts characters at the front of what the view already shows.
    void catchUp(ConsoleHistory& history, qsizetype batch)
    {
        while (history.hasChanges()) {
            const ConsoleHistory::Changes changes = history.takeChanges(batch);
            // The history may only ask for the removal of text this view was given; output that
            // came and went between two calls must not be counted.
            ASSERT_LE(changes.removedFromFront, text.size());
            text.remove(0, changes.removedFromFront);
            qsizetype appended = 0;
            for (const ConsoleHistory::Piece& piece : changes.appended) {
                text += piece.text;
                appended += piece.text.size();
            }
            // A batch may be larger than asked for only when it is a single piece; several pieces
            // together have to fit.
            EXPECT_TRUE(changes.appended.size() == 1 || appended <= batch) << appended;
        }
    }

    QString text;
};

// The output as the console holds it, told apart from the history: each line longer than 1,000
// characters goes on in the line below.
QString inLinesOfAThousand(const QString& output)
{
    QString shown;
    qsizetype lineLength = 0;
    for (const QChar character : output) {
        // The break goes in only when a further character arrives, so a line of exactly 1,000
        // characters and its newline stays as it is, while 1,001 characters become a line of 1,000
        // and a line of one.
        if (character != QLatin1Char('\n') && lineLength == 1000) {
            shown += QLatin1Char('\n');
            lineLength = 0;
        }
        shown += character;
        lineLength = character == QLatin1Char('\n') ? 0 : lineLength + 1;
    }
    return shown;
}

// One way of writing output to a history with the given limit in characters, and what must hold
// afterwards.
struct BoundCase
{
    const char* name;
    qsizetype limit;
    // Appends the case's output through the function, calling the view in between where it likes.
    std::function<void(const std::function<void(const QString&, Color)>& append, const std::function<void()>& show)>
        write;
    // Whether what is kept starts at the beginning of a line.
    bool startsAtALine;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in place of the
// struct's bytes.
void PrintTo(const BoundCase& c, std::ostream* os)
{
    *os << c.name;
}

class ConsoleHistoryBounds : public testing::TestWithParam<BoundCase>
{
};

// Whatever is written, the history is the most recent output up to the limit, what went is counted
// exactly, and a view that follows the changes in batches ends up showing just the history.
TEST_P(ConsoleHistoryBounds, KeepsTheMostRecentOutputAndCountsWhatWent)
{
    const BoundCase& c = GetParam();
    ConsoleHistory history(c.limit);
    View view;
    QString written;
    c.write(
        [&](const QString& text, Color color) {
            history.append(text, color, false);
            written += text;
            // Checked after each append, so the history may not go over its limit even between two
            // writes. A failure leaves only this lambda, not the test.
            ASSERT_LE(history.size(), c.limit);
        },
        [&] { view.catchUp(history, c.limit / 4); });
    // Takes what has changed since the case last called show(), which is everything for the case
    // that never calls it.
    view.catchUp(history, c.limit / 4);
    // Done on the whole text at the end because a line's length carries over from one append to
    // the next.
    written = inLinesOfAThousand(written);

    const QString kept = history.text();
    EXPECT_EQ(kept.size(), history.size());
    EXPECT_LE(kept.size(), c.limit);
    // Trimming may take more than is over the limit, but has to leave fifteen sixteenths of it:
    // with a limit of 1,000, at least 937 characters.
    EXPECT_GE(kept.size(), c.limit * 15 / 16);
    EXPECT_TRUE(written.endsWith(kept));
    const qsizetype dropped = written.size() - kept.size();
    EXPECT_EQ(history.droppedCharacters(), dropped);
    // Breaks put in after 1,000 characters count as line ends too, since the copy now holds them.
    EXPECT_EQ(history.droppedLines(), QStringView(written).left(dropped).count(QLatin1Char('\n')));
    if (c.startsAtALine) {
        // The character just before the kept text has to end a line. There is one, because these
        // cases write 2,000 short lines against a limit of 1,000 characters.
        EXPECT_EQ(written.at(dropped - 1), QLatin1Char('\n'));
    }
    EXPECT_EQ(view.text, kept);
}

INSTANTIATE_TEST_SUITE_P(
    Outputs,
    ConsoleHistoryBounds,
    testing::Values(BoundCase {"ShortLinesShownNow", 1000,
                               [](const auto& append, const auto& show) {
                                   for (int i = 0; i < 2000; ++i) {
                                       append(QString("line %1\n").arg(i), Color::Text);
                                       if (i % 7 == 0)
                                           show();
                                   }
                               },
                               true},
                    BoundCase {"ShortLinesShownAtTheEnd", 1000,
                               [](const auto& append, const auto&) {
                                   for (int i = 0; i < 2000; ++i)
                                       append(QString("line %1\n").arg(i), Color::Text);
                               },
                               true},
                    BoundCase {"ColoursChangingEveryLine", 1000,
                               [](const auto& append, const auto& show) {
                                   for (int i = 0; i < 2000; ++i) {
                                       // A piece has one colour, so lines of alternating colour
                                       // cannot be joined, and trimming has to go through many
                                       // small pieces.
                                       append(QString("output %1\n").arg(i), i % 2 ? Color::Red : Color::Text);
                                       if (i % 13 == 0)
                                           show();
                                   }
                               },
                               true},
                    BoundCase {"OneLineTenTimesTheLimit", 1000,
                               [](const auto& append, const auto& show) {
                                   show();
                                   // With nine breaks put in, the copy is 10,009 characters long,
                                   // so at least 9,009 must be counted as dropped. The kept part
                                   // may begin in the middle of a line.
                                   append(QString(10000, QLatin1Char('x')), Color::Red);
                               },
                               false},
                    BoundCase {"LinesLongerThanAPieceOfTheRealLimit", ConsoleHistory::kDefaultLimit,
                               [](const auto& append, const auto& show) {
                                   // Each line of 102,400 characters is itself broken 102 times
                                   // before its own newline.
                                   const QString line = QString(100 * 1024, QLatin1Char('y')) + QLatin1Char('\n');
                                   for (int i = 0; i < 100; ++i) {
                                       append(line, Color::Text);
                                       if (i % 9 == 0)
                                           show();
                                   }
                               },
                               false}),
    [](const testing::TestParamInfo<BoundCase>& info) { return std::string(info.param.name); });

// Texts appended in order, and exactly what the history must hold after them, breaks included.
struct LongLineCase
{
    const char* name;
    QStringList appended;
    QString held;
};

void PrintTo(const LongLineCase& c, std::ostream* os)
{
    *os << c.name;
}

class ConsoleHistoryLongLines : public testing::TestWithParam<LongLineCase>
{
};

// A view lays out a line whole: the history hands it no line longer than 1,000 characters, and loses
// nothing of the output.
TEST_P(ConsoleHistoryLongLines, GoOnInTheLineBelowAfterAThousandCharacters)
{
    const LongLineCase& c = GetParam();
    // The default limit has to take the longest case, 1,000,999 characters with its breaks,
    // without dropping any.
    ConsoleHistory history;
    for (const QString& text : c.appended)
        history.append(text, Color::Text, false);
    EXPECT_EQ(history.text(), c.held);
    View view;
    view.catchUp(history, 64 * 1024);
    EXPECT_EQ(view.text, c.held);
}

const QString kThousand(1000, QLatin1Char('x'));

// The length of a line carries across appends: in LongAcrossAppends, 600 x and 400 y fill the
// first line and the other 200 y go below. The million characters of the last case make 1,000 full
// lines but only 999 breaks, as nothing follows the last line.
INSTANTIATE_TEST_SUITE_P(
    Lines,
    ConsoleHistoryLongLines,
    testing::Values(LongLineCase {"AsLongAsAllowed", {kThousand + "\n"}, kThousand + "\n"},
                    LongLineCase {"OneCharacterOver", {kThousand + "y\n"}, kThousand + "\ny\n"},
                    LongLineCase {"BrokenOnlyWhereTooLong",
                                  {"a\n" + kThousand + kThousand + "b\nc"},
                                  "a\n" + kThousand + "\n" + kThousand + "\nb\nc"},
                    LongLineCase {"LongAcrossAppends",
                                  {QString(600, QLatin1Char('x')), QString(600, QLatin1Char('y')) + "\n"},
                                  QString(600, QLatin1Char('x')) + QString(400, QLatin1Char('y')) + "\n"
                                      + QString(200, QLatin1Char('y')) + "\n"},
                    LongLineCase {"FullLineThenMoreInTheNextAppend", {kThousand, "z\n"}, kThousand + "\nz\n"},
                    LongLineCase {"AMegabyteWithoutANewline",
                                  {QString(1000 * 1000, QLatin1Char('x'))},
                                  (kThousand + "\n").repeated(999) + kThousand}),
    [](const testing::TestParamInfo<LongLineCase>& info) { return std::string(info.param.name); });

TEST(ConsoleHistory, ClearingStartsANewLine)
{
    ConsoleHistory history;
    history.append(kThousand, Color::Text, false);
    // The line before was full. If its length outlived the clearing, a break would come before the
    // y.
    history.clear();
    history.append("y", Color::Text, false);
    EXPECT_EQ(history.text(), "y");
}

TEST(ConsoleHistory, SaysHowMuchWasDroppedOnceSomethingWas)
{
    ConsoleHistory history(160);
    // 32 lines of 5 characters are exactly the limit of 160, so nothing may be dropped yet.
    for (int i = 0; i < 32; ++i)
        history.append("line\n", Color::Text, false);
    EXPECT_EQ(history.droppedNotice(), QString());

    for (int i = 0; i < 8; ++i)
        history.append("line\n", Color::Text, false);
    // The 8 further lines are 40 characters too many, and just that much goes, because the cut
    // falls at the end of a line.
    EXPECT_EQ(history.size(), 160);
    EXPECT_EQ(history.droppedNotice(),
              "[Earlier output dropped: 8 lines, 40 characters. The console keeps the most recent output only.]\n");

    history.clear();
    EXPECT_EQ(history.size(), 0);
    EXPECT_EQ(history.droppedNotice(), QString());
    // No view has taken any text here, so after clearing there is nothing to remove either.
    EXPECT_FALSE(history.hasChanges());
}

TEST(ConsoleHistory, KeepsEachPiecesColourAndWeight)
{
    ConsoleHistory history;
    history.append("[Launching]\n", Color::Text, true);
    history.append("one\n", Color::Red, false);
    history.append("two\n", Color::Red, false);
    history.append("Text: done\n", Color::Text, false);
    const ConsoleHistory::Changes changes = history.takeChanges(1024);
    // Four appends make three pieces: the two red ones agree in colour and weight and are joined.
    ASSERT_EQ(changes.appended.size(), 3);
    EXPECT_EQ(changes.appended[0].text, "[Launching]\n");
    EXPECT_TRUE(changes.appended[0].bold);
    EXPECT_EQ(changes.appended[1].text, "one\ntwo\n");
    EXPECT_EQ(changes.appended[1].color, Color::Red);
    EXPECT_FALSE(changes.appended[1].bold);
    EXPECT_EQ(changes.appended[2].color, Color::Text);
    EXPECT_FALSE(history.hasChanges());
}

} // namespace
