/*
 * Feeds raw byte reads to a decoder and checks the text and status each one gives back. The flag
 * passed with a read says whether the writer is still writing: if so, an unfinished last line is
 * held and joined to the next read, otherwise the line ends with the read. A decoder keeps that
 * held part between calls, so reads must go in by order of arrival and each test starts with a
 * fresh one.
 */
#include "engine/task/TaskOutputDecoder.h"

#include <gtest/gtest.h>

namespace {

using Status = TaskOutputDecoder::Status;

TEST(TaskOutputDecoder, EndsAnUnfinishedLineWithItsRead)
{
    TaskOutputDecoder decoder;
    EXPECT_EQ(decoder.decode("Working", false).text, QStringLiteral("Working"));
    EXPECT_EQ(decoder.decode("Text: done\n", false).text, QStringLiteral("Text: done\n"));
    EXPECT_EQ(decoder.decode("Text: no line feed", false).text, QStringLiteral("Text: no line feed"));
    EXPECT_EQ(decoder.finish(), QString());
}

TEST(TaskOutputDecoder, JoinsALineWhoseWriterIsStillWriting)
{
    const QByteArray line = QStringLiteral("Begin_Message: Grüße ✓\nText: fertig\n").toUtf8();
    // Every split point, including the middle of each multi-byte character.
    for (qsizetype split = 0; split <= line.size(); ++split) {
        TaskOutputDecoder decoder;
        const auto first = decoder.decode(line.left(split), true);
        const auto second = decoder.decode(line.mid(split), false);
        ASSERT_EQ(first.status, Status::Text) << split;
        ASSERT_EQ(second.status, Status::Text) << split;
        EXPECT_EQ((first.text + second.text).toStdString(), QString::fromUtf8(line).toStdString()) << split;
        // While the writer is busy, the first call may hand on whole lines only: a split inside
        // "Text: fertig" gives just the first line, a split inside the first line gives nothing.
        EXPECT_TRUE(first.text.isEmpty() || first.text.endsWith(QLatin1Char('\n'))) << split;
        EXPECT_EQ(decoder.finish(), QString()) << split;
    }
}

TEST(TaskOutputDecoder, CarriesACharacterCutAtTheEndOfARead)
{
    const QByteArray text = QStringLiteral("Alert: x\nü\n").toUtf8();
    // The line feed is at index 8, so the cut falls at 10, between the two bytes of "ü".
    const qsizetype cut = text.indexOf('\n') + 2; // after the first byte of "ü"
    TaskOutputDecoder decoder;
    const auto first = decoder.decode(text.left(cut), false);
    const auto second = decoder.decode(text.mid(cut), false);
    EXPECT_EQ(first.status, Status::Text);
    EXPECT_EQ(first.text, QStringLiteral("Alert: x\n"));
    EXPECT_EQ(second.status, Status::Text);
    EXPECT_EQ(second.text, QStringLiteral("ü\n"));
}

TEST(TaskOutputDecoder, DropsAReadThatIsNotUtf8WithWhatWasHeld)
{
    TaskOutputDecoder decoder;
    EXPECT_EQ(decoder.decode("Progress: 1", true).text, QString());
    // 0xff never occurs in UTF-8. The held "Progress: 1" must go too, or the next read would come
    // out as "Progress: 1Text: ok".
    EXPECT_EQ(decoder.decode("0\n\xff\xfe garbage\n", false).status, Status::NotUtf8);
    EXPECT_EQ(decoder.decode("Text: ok\n", false).text, QStringLiteral("Text: ok\n"));
    EXPECT_EQ(decoder.finish(), QString());
}

TEST(TaskOutputDecoder, RefusesALineLongerThanTheLimitInsteadOfCuttingIt)
{
    TaskOutputDecoder decoder;
    EXPECT_EQ(decoder.decode("Begin_Message: a\nText: ", true).text, QStringLiteral("Begin_Message: a\n"));
    const QByteArray block(64 * 1024, 'x');
    TaskOutputDecoder::Decoded decoded;
    qsizetype handedOn = 0;
    // The condition counts what was fed before the call, so the last pass takes the line past the
    // limit, and the loop still ends if the status never changes.
    for (qsizetype read = 0; read * block.size() <= TaskOutputDecoder::kMaxLineLength; ++read) {
        decoded = decoder.decode(block, true);
        handedOn += decoded.text.size();
        if (decoded.status != Status::Text)
            break;
    }
    EXPECT_EQ(decoded.status, Status::LineTooLong);
    EXPECT_EQ(handedOn, 0);
    EXPECT_EQ(decoder.finish(), QString());
}

} // namespace
