#include "engine/task/TaskOutputDecoder.h"

#include <gtest/gtest.h>

namespace {

TEST(TaskOutputDecoder, HoldsACharacterAndALineSplitAcrossReads)
{
    TaskOutputDecoder decoder;
    const QByteArray line = QStringLiteral("Begin_Message: Grüße ✓\nText: fertig\n").toUtf8();
    QString seen;
    // Every split point, including the middle of each multi-byte character.
    for (qsizetype split = 0; split <= line.size(); ++split) {
        TaskOutputDecoder d;
        const auto first = d.decode(line.left(split));
        const auto second = d.decode(line.mid(split));
        ASSERT_TRUE(first && second) << split;
        EXPECT_EQ((*first + *second + d.finish()).toStdString(), QString::fromUtf8(line).toStdString()) << split;
        EXPECT_TRUE(first->isEmpty() || first->endsWith(QLatin1Char('\n'))) << split;
    }
    EXPECT_EQ(decoder.decode("no line feed yet").value(), QString());
    EXPECT_EQ(decoder.finish(), QStringLiteral("no line feed yet"));
}

TEST(TaskOutputDecoder, DropsAReadThatIsNotUtf8)
{
    TaskOutputDecoder decoder;
    EXPECT_EQ(decoder.decode("Progress: 1").value(), QString());
    EXPECT_FALSE(decoder.decode("0\n\xff\xfe garbage\n").has_value());
    EXPECT_EQ(decoder.decode("Text: ok\n").value(), QStringLiteral("Text: ok\n"));
    EXPECT_EQ(decoder.finish(), QString());
}

TEST(TaskOutputDecoder, HandsOnALineThatNeverEnds)
{
    TaskOutputDecoder decoder;
    const QByteArray block(64 * 1024, 'x');
    qsizetype handedOn = 0;
    for (int i = 0; i < 40; ++i)
        handedOn += decoder.decode(block).value().size();
    handedOn += decoder.finish().size();
    EXPECT_EQ(handedOn, 40 * block.size());
    EXPECT_GT(40 * block.size(), TaskOutputDecoder::kMaxHeldLineLength);
}

} // namespace
