/*
 * Checks what Pasteboard leaves on the application's clipboard. Texts go in through pasteURL() or
 * pasteString(), and the tests read the clipboard's MIME data back through QGuiApplication. Both
 * functions must leave plain text as the sole format; pasteURL() also percent-encodes, while
 * pasteString() is checked with an address that must come back unchanged.
 */
#include "platform/os/Pasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

struct EncodingCase
{
    const char* label;
    QString text;
    // The exact text expected back, including the case of the hex digits: escapes already in the
    // text keep theirs, new ones are in upper case.
    QString pasted;
};

class PasteURL : public ::testing::TestWithParam<EncodingCase>
{
};

TEST_P(PasteURL, EncodesForAQueryAndKeepsValidEscapes)
{
    const EncodingCase& row = GetParam();

    Pasteboard::pasteURL(row.text);

    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->formats(), QStringList({"text/plain"}));
    EXPECT_EQ(data->text(), row.pasted);
}

// A percent sign counts as an escape if two hex digits follow. In "50%2" one digit follows, so the
// sign itself becomes %25 and the 2 stays, giving "50%252".
INSTANTIATE_TEST_SUITE_P(
    Pasteboard,
    PasteURL,
    ::testing::Values(EncodingCase {"Blank", "a b", "a%20b"},
                      EncodingCase {"EscapeKept", "a%20b", "a%20b"},
                      EncodingCase {"LowerCaseEscapeKept", "caf%c3%a9", "caf%c3%a9"},
                      EncodingCase {"InvalidEscape", "%ZZ", "%25ZZ"},
                      EncodingCase {"HalfEscapeAtEnd", "50%2", "50%252"},
                      EncodingCase {"PercentAtEnd", "100%", "100%25"},
                      EncodingCase {"NonAscii", QString::fromUtf8("café 日本"), "caf%C3%A9%20%E6%97%A5%E6%9C%AC"},
                      EncodingCase {"QueryCharactersKept", "https://example.org/a?b=c&d=e;f:g@h+i,j*k!($)'~_-.",
                                    "https://example.org/a?b=c&d=e;f:g@h+i,j*k!($)'~_-."},
                      EncodingCase {"OutsideQuerySet", "a#b[c]{d}|e\"<>\\^`",
                                    "a%23b%5Bc%5D%7Bd%7D%7Ce%22%3C%3E%5C%5E%60"},
                      EncodingCase {"ControlCharacters", "line\nbreak\ttab", "line%0Abreak%09tab"},
                      EncodingCase {"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(Pasteboard, PasteStringLeavesOnlyTheText)
{
    // The clipboard takes ownership in setMimeData(), so the test does not delete it.
    auto* earlier = new QMimeData;
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    earlier->setImageData(image);
    earlier->setHtml("<b>bold</b>");
    QGuiApplication::clipboard()->setMimeData(earlier);
    // Without an image on the clipboard beforehand, its absence afterwards would prove nothing.
    ASSERT_TRUE(QGuiApplication::clipboard()->mimeData()->hasImage());

    Pasteboard::pasteString("https://example.org/x");

    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    EXPECT_EQ(data->formats(), QStringList({"text/plain"}));
    EXPECT_FALSE(data->hasImage());
    EXPECT_EQ(data->text(), "https://example.org/x");
}

} // namespace
