/*
 * Checks how icon links are read from a page's HTML and how they are then ordered by size. Both
 * tests turn the links into strings, so that a whole list, order included, is compared at once.
 */
#include "platform/os/HtmlIconLinks.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

struct LinksCase
{
    const char* name;
    const char* html;
    QStringList links; // "url size", in document order
};

class HtmlIconLinksTest : public ::testing::TestWithParam<LinksCase>
{
};

TEST_P(HtmlIconLinksTest, IconLinksAreReadWithTheirSizesAndMadeAbsolute)
{
    QStringList found;
    for (const HtmlIconLinks::Link& link :
         HtmlIconLinks::parse(GetParam().html, QUrl("https://example.com/blog/post.html")))
        found.append(link.url.toString() + " " + QString::number(link.size));
    EXPECT_EQ(found, GetParam().links);
}

// A size of 0 means that none was given, except for touch icons, which then count as 180. Of
// several sizes the largest is taken, so 64x64 512x512 gives 512, and any counts as 65536.
const LinksCase kLinks[] = {
    {"RelativeAndAbsolute",
     R"(<html><head><link rel="icon" href="favicon-32.png" sizes="32x32">
        <link rel="stylesheet" href="style.css">
        <link rel="apple-touch-icon" href="/touch.png">
        <link rel="icon" href="https://cdn.example.net/big.png" sizes="64x64 512x512"></head></html>)",
     {"https://example.com/blog/favicon-32.png 32", "https://example.com/touch.png 180",
      "https://cdn.example.net/big.png 512"}},
    {"ShortcutIconInCapitalsWithoutSizes",
     R"(<HEAD><LINK REL="Shortcut Icon" HREF="/f.ico"></HEAD>)",
     {"https://example.com/f.ico 0"}},
    {"BaseHrefMovesRelativeLinks",
     R"(<head><base href="https://static.example.org/assets/"><link rel="icon" href="i.svg" sizes="any"></head>)",
     {"https://static.example.org/assets/i.svg 65536"}},
    {"BrokenMarkupStillReadsWhatItCan",
     R"(<head><link rel=icon href=a.png sizes=16x16><p><link rel="apple-touch-icon-precomposed" href="b.png")",
     {"https://example.com/blog/a.png 16", "https://example.com/blog/b.png 180"}},
    {"EmptyHrefAndOtherRelsAreSkipped",
     R"(<head><link rel="icon" href=""><link rel="preload" href="x.png"><link rel="mask-icon" href="m.svg"></head>)",
     {}},
    {"NotHtmlAtAll", "\x89PNG\r\n\x1a\n", {}},
};

INSTANTIATE_TEST_SUITE_P(Pages, HtmlIconLinksTest, ::testing::ValuesIn(kLinks), [](const auto& info) {
    return std::string(info.param.name);
});

// The expected order follows the ratio to 256, not the difference: 16 is 240 away and 512 is 256
// away, yet 512, at a factor of 2, comes before 16, at a factor of 16. The scalable icon leads and
// the one of unknown size comes last.
TEST(HtmlIconLinks, TheNearestToThePreferredSizeComesFirst)
{
    const QList<HtmlIconLinks::Link> links {
        {QUrl("u:16"), 16},   {QUrl("u:unknown"), 0}, {QUrl("u:512"), 512},   {QUrl("u:180"), 180},
        {QUrl("u:192"), 192}, {QUrl("u:320"), 320},   {QUrl("u:any"), 65536},
    };
    QStringList order;
    for (const HtmlIconLinks::Link& link : HtmlIconLinks::nearestFirst(links, 256))
        order.append(link.url.toString());
    EXPECT_EQ(order, QStringList({"u:any", "u:320", "u:192", "u:180", "u:512", "u:16", "u:unknown"}));
}

} // namespace
