/*
 * Pins down how the fields of a command-line request are read from a map of variants, and which
 * requests are refused for their size. Readers are typed: a value of the wrong type gives the same
 * empty result as a missing key, with no conversion. Integers are the exception in width only, as
 * each integer type is accepted and keeps both its number and its text. The size check is separate
 * from the readers and answers with an error text, or with nothing when the request fits.
 */
#include "shell/cmdline/CmdLineRequestFields.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

struct IntegerCase
{
    const char* name;
    QVariant value;
    std::optional<qint64> number; // nothing: present but beyond the signed range
    const char* text; // empty: reads as absent
};

class IntegerFieldTest : public testing::TestWithParam<IntegerCase>
{
};

TEST_P(IntegerFieldTest, TakesEveryIntegerTypeByItsValue)
{
    const std::optional<StackIndex> index = CmdLineRequestFields({{"index", GetParam().value}}).integer("index");
    // An empty expected text marks the rows that must read as absent; the return means their
    // number, written as 0, is never compared.
    if (QByteArray(GetParam().text).isEmpty()) {
        EXPECT_FALSE(index.has_value());
        return;
    }
    ASSERT_TRUE(index.has_value());
    // Both sides are optionals, so the row beyond the signed range passes only if the number is
    // empty while the field itself is present. 18446744073709551615 does not fit in a qint64, yet
    // its digits must survive in the text.
    EXPECT_EQ(index->value, GetParam().number);
    EXPECT_EQ(index->text.toStdString(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Request,
    IntegerFieldTest,
    testing::Values(IntegerCase {"Int64", QVariant::fromValue(qint64(-3)), -3, "-3"},
                    IntegerCase {"Int32", QVariant::fromValue(qint32(2)), 2, "2"},
                    IntegerCase {"UInt32", QVariant::fromValue(quint32(4000000000u)), 4000000000LL, "4000000000"},
                    IntegerCase {"Int16", QVariant::fromValue(qint16(-7)), -7, "-7"},
                    IntegerCase {"UInt16", QVariant::fromValue(quint16(7)), 7, "7"},
                    IntegerCase {"Byte", QVariant::fromValue(uchar(255)), 255, "255"},
                    IntegerCase {"UInt64InRange", QVariant::fromValue(quint64(5)), 5, "5"},
                    IntegerCase {"UInt64BeyondSigned", QVariant::fromValue(quint64(18446744073709551615ULL)),
                                 std::nullopt, "18446744073709551615"},
                    IntegerCase {"Double", QVariant::fromValue(1.0), 0, ""},
                    IntegerCase {"Text", QVariant::fromValue(QStringLiteral("1")), 0, ""},
                    IntegerCase {"Bool", QVariant::fromValue(true), 0, ""},
                    IntegerCase {"Absent", QVariant(), 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CmdLineRequestFieldsTest, ReadsAValueOfAnotherTypeAsAbsent)
{
    const CmdLineRequestFields fields({{"text", "yes"}, {"flag", true}, {"list", QStringList {"a", "b"}}});
    EXPECT_EQ(fields.text("text"), "yes");
    EXPECT_EQ(fields.boolean("flag"), true);
    EXPECT_EQ(fields.texts("list"), (QStringList {"a", "b"}));
    // Tries every key with every reader, so each value is found by the one reader of its type and
    // by no other, and "missing" by none.
    for (const char* key : {"text", "flag", "list", "missing"}) {
        EXPECT_EQ(fields.text(key).has_value(), QByteArray(key) == "text") << key;
        EXPECT_EQ(fields.boolean(key).has_value(), QByteArray(key) == "flag") << key;
        EXPECT_EQ(fields.texts(key).has_value(), QByteArray(key) == "list") << key;
    }
}

struct BoundsCase
{
    const char* name;
    QVariantMap values;
    const char* error; // nullptr: within the bounds
};

class RequestBoundsTest : public testing::TestWithParam<BoundsCase>
{
};

TEST_P(RequestBoundsTest, RefusesRequestsBeyondTheLimits)
{
    const std::optional<QString> error = CmdLineRequestFields(GetParam().values).boundsError();
    if (GetParam().error == nullptr)
        EXPECT_FALSE(error.has_value()) << error->toStdString();
    else
        EXPECT_EQ(error.value_or("(none)").toStdString(), GetParam().error);
}

// The limits come from the class, but the expected messages spell out 10000, 10001 and 1048576, so
// a changed limit needs those texts changed too.
constexpr qsizetype kMaxFiles = CmdLineRequestFields::kMaxListEntries;
constexpr qsizetype kMaxCharacters = CmdLineRequestFields::kMaxTotalCharacters;
constexpr const char* kTooMuchText
    = "Error: The request holds more than 1048576 characters of names and text: add the items in smaller batches";

// The rows sit on both sides of each limit. With "name" as key, 1048572 characters of text make
// exactly 1048576 and pass, and one more fails. In the last row the two entries alone make
// 1048576, so the five characters of "files" push the sum over, which shows that list entries are
// added up together with their key.
INSTANTIATE_TEST_SUITE_P(
    Request,
    RequestBoundsTest,
    testing::Values(
        BoundsCase {"MostFiles", {{"files", QStringList(kMaxFiles, "f")}}, nullptr},
        BoundsCase {"TooManyFiles",
                    {{"files", QStringList(kMaxFiles + 1, "f")}},
                    "Error: The request holds 10001 items, more than the 10000 one request may hold: add "
                    "them in batches of 10000 or fewer"},
        // "name" has four characters: the keys count too.
        BoundsCase {"MostText", {{"name", QString(kMaxCharacters - 4, 'x')}}, nullptr},
        BoundsCase {"TooMuchText", {{"name", QString(kMaxCharacters - 3, 'x')}}, kTooMuchText},
        BoundsCase {"TooMuchTextInFiles", {{"files", QStringList(2, QString(kMaxCharacters / 2, 'x'))}}, kTooMuchText}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
