/*
 * Checks how a stack is found by the index a user gives, and how a stack made only of text items
 * is recognised. A lookup yields either a stack with its id or an error message, and the table
 * covers each check from a missing list down to an unusable id. The second table feeds different
 * "items" values to holdsOnlyTextItems, including malformed ones.
 */
#include "shell/cmdline/DropBarStackLookup.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// Index n refers to position n + 1, because position 0 holds no stack. Index 0 finds the stack
// with id 100001, 1 meets the string, 2 the entry without an id and 3 the id stored as text. Index
// 4 would be position 5, one past the end of these five entries.
const QVariantList kDropBar {QVariant(), QVariantMap {{"id", qint64(100001)}, {"title", "first"}},
                             QStringLiteral("not a stack"), QVariantMap {{"title", "no id"}},
                             QVariantMap {{"id", "100004"}, {"title", "text id"}}};

struct LookupCase
{
    const char* name;
    QVariantList dropbars;
    StackIndex index;
    const char* error; // empty when the stack is found
};

class StackLookupTest : public testing::TestWithParam<LookupCase>
{
};

TEST_P(StackLookupTest, ChecksInOrder)
{
    const DropBarStackLookup::Result result = DropBarStackLookup::stackAtIndex(GetParam().dropbars, GetParam().index);
    EXPECT_EQ(result.error.toStdString(), GetParam().error);
    // Exactly one of the two is set: a result never carries both a stack and an error, nor
    // neither.
    EXPECT_EQ(result.stack.has_value(), result.error.isEmpty());
    if (result.stack) {
        EXPECT_EQ(result.id, 100001);
        EXPECT_EQ(result.stack->value("title").toString(), "first");
    }
}

// The largest qint64 must be refused without adding 1 to it first, since that sum would overflow.
// 18446744073709551615 does not fit a qint64 at all, so the index carries no number and the
// message has to quote its text. An empty list and a list with just the placeholder give different
// errors.
INSTANTIATE_TEST_SUITE_P(
    Lookup,
    StackLookupTest,
    testing::Values(
        LookupCase {"NoList", {}, {0, "0"}, "Error: Could not access Drop Bar controller or items."},
        LookupCase {"First", kDropBar, {0, "0"}, ""},
        LookupCase {"Negative", kDropBar, {-1, "-1"}, "Error: Index -1 is out of bounds."},
        LookupCase {"PastTheEnd", kDropBar, {4, "4"}, "Error: Index 4 is out of bounds."},
        LookupCase {"Largest",
                    kDropBar,
                    {std::numeric_limits<qint64>::max(), "9223372036854775807"},
                    "Error: Index 9223372036854775807 is out of bounds."},
        LookupCase {"BeyondSigned",
                    kDropBar,
                    {std::nullopt, "18446744073709551615"},
                    "Error: Index 18446744073709551615 is out of bounds."},
        LookupCase {"NoStackOnlyThePlaceholder", {QVariant()}, {0, "0"}, "Error: Index 0 is out of bounds."},
        LookupCase {"NotADictionary", kDropBar, {1, "1"}, "Error: Item at index 1 is not a valid stack dictionary."},
        LookupCase {"NoId", kDropBar, {2, "2"}, "Error: Could not find ID for stack at index 2."},
        LookupCase {"IdNotANumber", kDropBar, {3, "3"}, "Error: Could not find ID for stack at index 3."}),
    [](const auto& info) { return std::string(info.param.name); });

struct TextOnlyCase
{
    const char* name;
    QVariant items;
    bool onlyText;
};

class TextOnlyStackTest : public testing::TestWithParam<TextOnlyCase>
{
};

TEST_P(TextOnlyStackTest, TellsStacksThatCannotBeRenamed)
{
    // For NoItems the key is present but holds an invalid variant.
    const QVariantMap stack {{"id", 100001}, {"items", GetParam().items}};
    EXPECT_EQ(DropBarStackLookup::holdsOnlyTextItems(stack), GetParam().onlyText);
}

const QVariantMap kText {{"type", "text"}, {"string", "note"}};
const QVariantMap kFile {{"type", "url"}, {"data", QByteArray("bookmark")}};

// A true answer needs a list with at least one item, so missing, empty and non-list values all
// give false. An entry that is not a dictionary also gives false, whereas a dictionary whose type
// is absent or not a string does not spoil the answer.
INSTANTIATE_TEST_SUITE_P(
    Rename,
    TextOnlyStackTest,
    testing::Values(TextOnlyCase {"NoItems", QVariant(), false},
                    TextOnlyCase {"EmptyItems", QVariantList {}, false},
                    TextOnlyCase {"ItemsNotAList", QStringLiteral("text"), false},
                    TextOnlyCase {"Texts", QVariantList {kText, kText}, true},
                    // Only a typed item of another kind makes the stack a files stack.
                    TextOnlyCase {"UntypedItems", QVariantList {kText, QVariantMap {{"type", 3}}, QVariantMap {}},
                                  true},
                    TextOnlyCase {"FileAndText", QVariantList {kText, kFile}, false},
                    TextOnlyCase {"ItemNotADictionary", QVariantList {kText, QStringLiteral("text")}, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
