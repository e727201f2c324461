/*
 * Checks how loosely typed option values are read as integers and as truth values, one table row
 * per input.
 */
#include "action_editing/content/OptionValues.h"

#include <gtest/gtest.h>

namespace {

// The two readings are independent: "YES" is 0 as an integer yet true. Digits count up to the
// first other character, and a number too large stops at the highest 64-bit value.
TEST(OptionValues, NumbersAndTruthValuesReadAsTheirLeadingText)
{
    const struct
    {
        QVariant value;
        qint64 integer;
        bool truth;
    } rows[] = {
        {QVariant("12abc"), 12, true},
        {QVariant("abc"), 0, false},
        {QVariant("  -7 days"), -7, true},
        {QVariant(5), 5, true},
        {QVariant(0), 0, false},
        {QVariant("YES"), 0, true},
        {QVariant("no"), 0, false},
        {QVariant("007"), 7, true},
        {QVariant("true"), 0, true},
        {QVariant(""), 0, false},
        {QVariant(), 0, false},
        {QVariant("99999999999999999999"), 9223372036854775807, true},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(OptionValues::integerValue(row.value), row.integer) << row.value.toString().toStdString();
        EXPECT_EQ(OptionValues::boolValue(row.value), row.truth) << row.value.toString().toStdString();
    }
}

} // namespace
