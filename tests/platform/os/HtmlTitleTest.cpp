/*
 * Checks which title is taken from a page's bytes: the first one, with its spaces kept and its
 * character references decoded.
 */
#include "platform/os/HtmlTitle.h"

#include <gtest/gtest.h>

namespace {

TEST(HtmlTitle, IsTheFirstTitleOfTheHeadWithItsReferencesDecoded)
{
    const struct
    {
        QByteArray html;
        // A page without a title gives an empty string, just as an empty title does; only the row
        // with no input expects no value.
        std::optional<QString> title;
    } rows[] = {
        {"<html><head><title>Docs | Guide</title></head><body></body></html>", QString("Docs | Guide")},
        {"<html><head><title> Spaced </title><title>Second</title></head></html>", QString(" Spaced ")},
        {"<head><TITLE>Tom &amp; Jerry &#8211; &copy;</TITLE>", QString("Tom & Jerry \u2013 \u00a9")},
        {"<html><head><meta charset=utf-8><title>Caf\xc3\xa9</title></head></html>", QString("Caf\u00e9")},
        {"<html><head><title></title></head></html>", QString("")},
        {"<html><body><p>No title here</p></body></html>", QString("")},
        {"", std::nullopt},
    };
    for (const auto& row : rows)
        EXPECT_EQ(HtmlTitle::parse(row.html), row.title) << row.html.constData();
}

} // namespace
