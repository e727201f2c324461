/*
 * Checks the helpers that turn label text into links by parsing the HTML they produce with
 * QTextDocument and comparing the visible text and the anchors found there. The comparison is on
 * what a reader would see, so the exact markup may change as long as it renders the same. Only the
 * repeat run in the detection test compares the markup itself.
 */
#include "platform/widgets/HyperlinkHelpers.h"

#include <QLabel>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

using Anchors = std::vector<std::pair<QString, QString>>; // shown text, href

struct Rendered
{
    QString plainText;
    Anchors anchors;
    // Starts true and is narrowed by each anchor, so text without links counts as underlined.
    bool anchorsUnderlined = true;
};

// What a rich-text label shows: its text and the links in it, as Qt's own HTML reader sees them.
Rendered render(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    Rendered rendered {document.toPlainText(), {}};
    // Anchors are gathered per fragment, a run of text in one format. A link whose text changed
    // format midway would therefore give several entries with the same href.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (!format.isAnchor())
                continue;
            rendered.anchors.emplace_back(fragment.text(), format.anchorHref());
            rendered.anchorsUnderlined = rendered.anchorsUnderlined && format.fontUnderline();
        }
    }
    return rendered;
}

TEST(HyperlinkHelpers, CreateHyperlinkFromStringShowsTheTextAsWritten)
{
    // The ampersand and the quotes have a meaning in HTML: an unescaped quote would end the href
    // attribute early and cut the address short.
    const QUrl url("https://example.com/a?x=1&y=\"2\"");
    const Rendered rendered = render(HyperlinkHelpers::createHyperlinkFromString("Terms & <b>Conditions</b>", url));
    EXPECT_EQ(rendered.plainText, "Terms & <b>Conditions</b>");
    ASSERT_EQ(rendered.anchors.size(), 1u);
    EXPECT_EQ(rendered.anchors[0].first, "Terms & <b>Conditions</b>");
    // Both sides go through QUrl's full encoding, so a quote written as %22 and one written
    // plainly compare equal.
    EXPECT_EQ(QUrl(rendered.anchors[0].second).toString(QUrl::FullyEncoded), url.toString(QUrl::FullyEncoded));
    EXPECT_TRUE(rendered.anchorsUnderlined);
}

TEST(HyperlinkHelpers, AddHyperlinkMakesTheLabelOneOpenableLink)
{
    QLabel label("old text");
    HyperlinkHelpers::addHyperlink(&label, QUrl("https://example.com/"), "Example");
    EXPECT_EQ(label.textFormat(), Qt::RichText);
    EXPECT_TRUE(label.openExternalLinks());
    // Each flag is tested by itself, so the label may have further interaction flags set.
    EXPECT_TRUE(label.textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_TRUE(label.textInteractionFlags() & Qt::LinksAccessibleByMouse);
    EXPECT_EQ(render(label.text()).anchors, (Anchors {{"Example", "https://example.com/"}}));
}

struct DetectCase
{
    QString text;
    Anchors anchors;
};

// GoogleTest finds this by argument type and uses it to describe the case, since it has no
// readable form of its own for a QString.
void PrintTo(const DetectCase& c, std::ostream* os)
{
    *os << '"' << c.text.toStdString() << '"';
}

class DetectAndAddLinks : public testing::TestWithParam<DetectCase>
{
};

TEST_P(DetectAndAddLinks, LinksAddressesAndKeepsTheRestAsWritten)
{
    const DetectCase& c = GetParam();
    QLabel label(c.text);
    // Set first so that a case such as "<b>bold</b>" counts as literal characters. Left to guess
    // the format, QLabel would take it for markup.
    label.setTextFormat(Qt::PlainText);
    HyperlinkHelpers::detectAndAddLinks(&label);
    const Rendered rendered = render(label.text());
    // toPlainText() gives line breaks back as '\n' and non-breaking spaces as ordinary ones, so
    // the helper is free in how it keeps "two\nlines  and" intact.
    EXPECT_EQ(rendered.plainText, c.text);
    EXPECT_EQ(rendered.anchors, c.anchors);
    EXPECT_TRUE(label.openExternalLinks());

    // Running it again over the links it made changes nothing.
    const QString once = label.text();
    HyperlinkHelpers::detectAndAddLinks(&label);
    EXPECT_EQ(label.text(), once);
}

INSTANTIATE_TEST_SUITE_P(Examples,
                         DetectAndAddLinks,
                         testing::Values(DetectCase {"Visit https://example.com/docs. Thanks",
                                                     {{"https://example.com/docs", "https://example.com/docs"}}},
                                         DetectCase {"<b>bold</b> & http://a.example/?q=<img src=x> end",
                                                     {{"http://a.example/?q=", "http://a.example/?q="}}},
                                         DetectCase {"two\nlines  and  ftp://no.example or www.no.example", {}},
                                         DetectCase {"https://a.example and https://b.example/x",
                                                     {{"https://a.example", "https://a.example"},
                                                      {"https://b.example/x", "https://b.example/x"}}}));

} // namespace
