/*
 * Checks two ways of cutting text to a card's box: keeping the leading lines with an ellipsis on
 * the last, and shortening the text in the middle. Both tests size their box from the metrics of
 * the same font, so the expected line counts don't depend on its line height. The first compares
 * with exact lines or a line count, the second with a fresh layout of the returned text.
 */
#include "grid/layers/TextTruncation.h"

#include <QFontDatabase>
#include <QFontMetricsF>

#include <gtest/gtest.h>

namespace {

const QString kEllipsis = QStringLiteral("\u2026");

QFont cardFont()
{
    // The family varies with the system, so where wrapping depends on glyph widths the cases
    // expect a count, not exact lines.
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(12);
    return font;
}

struct LastLineCase
{
    const char* name;
    QString text;
    // The box's height in lines of the font.
    int linesHigh;
    // Compared only when truncatedLineCount is 0.
    QStringList expectedLines;
    // Expected instead of exact lines: that many, the last ending in the ellipsis.
    int truncatedLineCount;
};

class LastVisibleLineTest : public ::testing::TestWithParam<LastLineCase>
{
};

// A card shows the lines that fit whole; the last of them ends in "…" when the text goes on.
TEST_P(LastVisibleLineTest, KeepsTheLinesThatFitAndEndsTheLastInAnEllipsis)
{
    const LastLineCase& example = GetParam();
    const QFont font = cardFont();
    const QFontMetricsF metrics(font);
    // The extra pixel keeps rounding from costing the last line without making room for another:
    // at a line spacing of 15, three lines give a height of 46, enough for 3 lines but not 4.
    const QSizeF box(54, metrics.lineSpacing() * example.linesHigh + 1);
    const QStringList lines = TextTruncation::linesTruncatingLastVisible(example.text, font, box);
    for (const QString& line : lines)
        EXPECT_LE(metrics.horizontalAdvance(line), box.width()) << line.toStdString();
    if (example.truncatedLineCount == 0) {
        EXPECT_EQ(lines, example.expectedLines);
        return;
    }
    // Stops here on a wrong count, so constLast below is not called on an empty list.
    ASSERT_EQ(lines.size(), example.truncatedLineCount) << lines.join('|').toStdString();
    EXPECT_TRUE(lines.constLast().endsWith(kEllipsis)) << lines.constLast().toStdString();
    if (lines.size() > 1) {
        EXPECT_FALSE(lines.constFirst().endsWith(kEllipsis));
    }
}

// MoreLinesThanRoom is cut too, yet its count is 0: its short lines don't wrap, so the result is
// known exactly. WholeDocument holds 27 * 40000 = 1,080,000 characters, of which three lines are
// wanted.
INSTANTIATE_TEST_SUITE_P(
    Texts,
    LastVisibleLineTest,
    ::testing::Values(LastLineCase {"Short", "Hi", 3, {"Hi"}, 0},
                      LastLineCase {"Empty", "", 3, {""}, 0},
                      LastLineCase {"LineBreaks", "a\nb\r\nc", 3, {"a", "b", "c"}, 0},
                      LastLineCase {"LongText", QString("word ").repeated(60), 3, {}, 3},
                      LastLineCase {"OneLineRoom", QString("word ").repeated(60), 1, {}, 1},
                      LastLineCase {"MoreLinesThanRoom", "a\nb\nc\nd", 2, {"a", "b" + kEllipsis}, 0},
                      LastLineCase {"OneLongWord", QString("x").repeated(200), 2, {}, 2},
                      LastLineCase {
                          "WholeDocument", QString("A line of a long document.\n").repeated(40000), 3, {}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

struct MiddleCase
{
    const char* name;
    QString text;
    qreal width;
    int linesHigh;
    bool wraps;
};

class MiddleTruncationTest : public ::testing::TestWithParam<MiddleCase>
{
};

// The lines found while fitting the text are those of the text finally shown, whether it fits whole,
// is cut, or only the ellipsis is left.
TEST_P(MiddleTruncationTest, GivesTheLinesOfTheTextItShows)
{
    const MiddleCase& example = GetParam();
    const QFont font = cardFont();
    const QSizeF box(example.width, QFontMetricsF(font).lineSpacing() * example.linesHigh + 1);
    const TextTruncation::Truncated shown = TextTruncation::truncateMiddle(example.text, font, box, example.wraps);
    // Laying out the shown text again must give the same lines, so a caller can draw shown.lines
    // without another layout.
    EXPECT_EQ(shown.lines, TextTruncation::lines(shown.text, font, box.width(), example.wraps))
        << shown.text.toStdString();
    // Text that comes back unchanged needs no ellipsis; any change must show one.
    if (shown.text != example.text) {
        EXPECT_TRUE(shown.text.contains(kEllipsis)) << shown.text.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts,
    MiddleTruncationTest,
    ::testing::Values(MiddleCase {"FitsOnOneLine", "Upload", 80, 1, false},
                      MiddleCase {"FitsWrapped", "Upload to server", 60, 2, true},
                      MiddleCase {"CutOnOneLine", "Upload to the remote server", 60, 1, false},
                      MiddleCase {"CutWrapped", "Upload to the remote server at home", 50, 2, true},
                      MiddleCase {"OneLongWord", "Supercalifragilisticexpialidocious", 40, 2, true},
                      MiddleCase {"OnlyTheEllipsis", "Upload", 2, 1, false},
                      MiddleCase {"Empty", "", 40, 2, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
