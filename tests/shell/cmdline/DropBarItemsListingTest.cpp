/*
 * Checks how the Drop Bar's stacks become a reply in text or JSON, and how long texts are
 * shortened for display. The shortening is tested alone through shownText, then again inside a
 * whole text reply. Both reply tests pass the same mixedDropBar list to reply, with false for text
 * and true for JSON, so the two forms can be compared stack by stack. That list needs the
 * bookmarks made in SetUp. Lists without any stack are checked separately, in both forms.
 */
#include "shell/cmdline/DropBarItemsListing.h"

#include "engine/bookmarks/URLBookmarks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

QVariantMap textItem(const QString& text)
{
    return {{"type", "text"}, {"string", text}};
}

// The defaults are invalid variants, so a name or title that is not given leaves its key out,
// while an empty string or a number is stored as it is. The id is the same for each stack built
// here, so the 3 in the expected "Stack 3" can only come from the position.
QVariantMap stack(const QVariantList& items, const QVariant& name = {}, const QVariant& title = {})
{
    QVariantMap stack {{"id", 100001}, {"items", items}};
    if (name.isValid())
        stack.insert("name", name);
    if (title.isValid())
        stack.insert("title", title);
    return stack;
}

struct ShownTextCase
{
    const char* name;
    QString text;
    QString shown;
};

class ShownTextTest : public testing::TestWithParam<ShownTextCase>
{
};

TEST_P(ShownTextTest, CountsUserPerceivedCharacters)
{
    EXPECT_EQ(DropBarItemsListing::shownText(GetParam().text).toStdString(), GetParam().shown.toStdString());
}

const QString kEmoji = QStringLiteral("\U0001F600");
const QString kAccented = QStringLiteral("e\u0301");

// Up to 80 characters stay whole; a longer text keeps 77 and gains three dots, which makes 80
// again. EmojiAtTheCut has 76 + 1 + 4 = 81 characters, so the emoji is the 77th and must survive
// as a whole surrogate pair. CombiningMarks has 81 characters in 162 code units and keeps 77
// letters with their accents.
INSTANTIATE_TEST_SUITE_P(
    Truncation,
    ShownTextTest,
    testing::Values(
        ShownTextCase {"Empty", "", ""},
        ShownTextCase {"EightyLetters", QString(80, 'a'), QString(80, 'a')},
        ShownTextCase {"EightyOneLetters", QString(81, 'a'), QString(77, 'a') + "..."},
        // Two UTF-16 units, one character: a count of code units would cut this one.
        ShownTextCase {"EightyWithAnEmoji", kEmoji + QString(79, 'a'), kEmoji + QString(79, 'a')},
        ShownTextCase {"EightyOneWithAnEmoji", kEmoji + QString(80, 'a'), kEmoji + QString(76, 'a') + "..."},
        ShownTextCase {"EmojiAtTheCut", QString(76, 'a') + kEmoji + QString(4, 'b'), QString(76, 'a') + kEmoji + "..."},
        ShownTextCase {"CombiningMarks", kAccented.repeated(81), kAccented.repeated(77) + "..."}),
    [](const auto& info) { return std::string(info.param.name); });

class DropBarItemsListingTest : public testing::Test
{
protected:
    // A failed ASSERT in here also keeps the test body from running, so no listing is compared
    // against empty bookmarks.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_file = m_dir.filePath("report.pdf");
        QFile file(m_file);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        m_bookmark = URLBookmarks::getBookmarkData(QUrl::fromLocalFile(m_file));
        ASSERT_FALSE(m_bookmark.isEmpty());

        const QString gone = m_dir.filePath("gone.txt");
        QFile goneFile(gone);
        ASSERT_TRUE(goneFile.open(QIODevice::WriteOnly));
        goneFile.close();
        // Taken while the file exists and before it is deleted, which leaves real bookmark data
        // whose target is missing. Both listings must leave such an item out.
        m_goneBookmark = URLBookmarks::getBookmarkData(QUrl::fromLocalFile(gone));
        ASSERT_TRUE(QFile::remove(gone));
    }

    // Takes raw bytes instead of a path, so that mixedDropBar can also pass bytes that are no
    // bookmark.
    QVariantMap fileItem(const QByteArray& bookmark) const { return {{"type", "url"}, {"data", bookmark}}; }

    // Every naming rule and every kind of item that is shown or left out, with a non-stack in between
    // that keeps its position.
    QVariantList mixedDropBar() const
    {
        // Position 0 holds no stack, so position 1 is listed as 0. The string at position 2 uses
        // up number 1 without being shown, and the next stack is therefore 2. An empty name gives
        // way to the title; a name and title that are numbers count as missing, which yields
        // "Stack 3". None of the six items in the "Titled" stack can be shown, and items that are
        // not a list are treated like an empty list.
        return {QVariant(),
                stack({fileItem(m_bookmark), textItem("short note")}, "Named", "Title"),
                QStringLiteral("not a stack"),
                stack({fileItem(m_goneBookmark), fileItem("no bookmark"), QVariantMap {{"type", "url"}},
                       QVariantMap {{"type", "text"}}, QVariantMap {{"type", "image"}, {"string", "x"}},
                       QStringLiteral("not an item")},
                      "", "Titled"),
                stack({textItem(QString(81, 'x'))}, 7, 9),
                QVariantMap {{"id", 100004}, {"items", "not a list"}}};
    }

    QTemporaryDir m_dir;
    QString m_file;
    QByteArray m_bookmark;
    QByteArray m_goneBookmark;
};

TEST_F(DropBarItemsListingTest, ListsEveryStackAsText)
{
    const QString expected = "\nCurrent Drop Bar Items:\n"
                             "0: Named:\n"
                             "  - File: "
        + m_file
        + "\n"
          "  - Text: \"short note\"\n"
          "2: Titled:\n"
          "  (Empty)\n"
          "3: Stack 3:\n"
          "  - Text: \""
        + QString(77, 'x')
        + "...\"\n"
          "4: Stack 4:\n"
          "  (Empty)\n";
    EXPECT_EQ(DropBarItemsListing::reply(mixedDropBar(), false).toStdString(), expected.toStdString());
}

TEST_F(DropBarItemsListingTest, ListsEveryStackAsJsonWithWholeTexts)
{
    // Unlike the text form, this one has no stack numbers and keeps all 81 letters. Keys stand in
    // alphabetical order, an empty array still spans two lines, and no newline follows the last
    // bracket. The path is inserted as it is, so its slashes are expected unescaped.
    const QString expected = "[\n"
                             "    {\n"
                             "        \"items\": [\n"
                             "            {\n"
                             "                \"path\": \""
        + m_file
        + "\",\n"
          "                \"type\": \"file\"\n"
          "            },\n"
          "            {\n"
          "                \"content\": \"short note\",\n"
          "                \"type\": \"text\"\n"
          "            }\n"
          "        ],\n"
          "        \"stackName\": \"Named\"\n"
          "    },\n"
          "    {\n"
          "        \"items\": [\n"
          "        ],\n"
          "        \"stackName\": \"Titled\"\n"
          "    },\n"
          "    {\n"
          "        \"items\": [\n"
          "            {\n"
          "                \"content\": \""
        + QString(81, 'x')
        + "\",\n"
          "                \"type\": \"text\"\n"
          "            }\n"
          "        ],\n"
          "        \"stackName\": \"Stack 3\"\n"
          "    },\n"
          "    {\n"
          "        \"items\": [\n"
          "        ],\n"
          "        \"stackName\": \"Stack 4\"\n"
          "    }\n"
          "]";
    EXPECT_EQ(DropBarItemsListing::reply(mixedDropBar(), true).toStdString(), expected.toStdString());
}

struct EmptyCase
{
    const char* name;
    QVariantList dropbars;
    const char* text;
    const char* json;
};

class EmptyDropBarTest : public testing::TestWithParam<EmptyCase>
{
};

TEST_P(EmptyDropBarTest, SaysSoInBothForms)
{
    EXPECT_EQ(DropBarItemsListing::reply(GetParam().dropbars, false).toStdString(), GetParam().text);
    EXPECT_EQ(DropBarItemsListing::reply(GetParam().dropbars, true).toStdString(), GetParam().json);
}

// The three cases differ by length: no entries at all is an access error, a single entry means an
// empty bar, and more entries without a stack among them still print the heading first. JSON has
// no error text and tells only the first case apart, by "[]" without a line break.
INSTANTIATE_TEST_SUITE_P(Listing,
                         EmptyDropBarTest,
                         testing::Values(EmptyCase {"NoList", {}, "Error: Could not access Drop Bar items.", "[]"},
                                         EmptyCase {"NoStack", {QVariant()}, "Drop Bar is empty.", "[\n]"},
                                         EmptyCase {"NoDictionary",
                                                    {QVariant(), QStringLiteral("junk"), 5},
                                                    "\nCurrent Drop Bar Items:\nDrop Bar is empty.\n",
                                                    "[\n]"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
