/*
 * Checks how OptionValues turns a stored QVariant into an integer, a floating point number and a
 * truth value. One table holds the inputs with their three expected readings, and a single test
 * body runs the three conversions on each row. The readings are independent, so a value can be 0
 * as a number and still be true.
 */
#include "engine/gridaction/OptionValues.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// One input with its three expected readings.
struct OptionCase
{
    // Becomes part of the test's name through the lambda at the end, so it must be unique and hold
    // only letters, digits or underscores.
    const char* name;
    QVariant value;
    qint64 integer;
    double number;
    bool truth;
};

class OptionValuesTest : public ::testing::TestWithParam<OptionCase>
{
};

TEST_P(OptionValuesTest, TextReadsByItsLeadingCharactersAndEveryOtherFormAsItself)
{
    const OptionCase& test = GetParam();
    EXPECT_EQ(OptionValues::integerValue(test.value), test.integer);
    EXPECT_DOUBLE_EQ(OptionValues::numberValue(test.value), test.number);
    EXPECT_EQ(OptionValues::boolValue(test.value), test.truth);
}

constexpr qint64 kLargest = std::numeric_limits<qint64>::max();

// Text is read up to the first character that does not fit: " 72.5 px" is 72 as an integer and
// 72.5 as a number, while "1e3" stops at the e for 1 but is 1000 as a number. Words such as "yes"
// and "True" are true in either case though they read as 0. Values out of range stop at the
// nearest limit, as with twenty nines or 1e300. Bytes are not treated as text, so QByteArray("1")
// gives 0 and false.
const OptionCase kOptions[] = {
    // Text, as older builds and add-on bundles saved every value.
    {"Plain", QString("85"), 85, 85, true},
    {"TrailingText", QString("12abc"), 12, 12, true},
    {"Fraction", QString(" 72.5 px"), 72, 72.5, true},
    {"Negative", QString("  -7 days"), -7, -7, true},
    {"LeadingZeros", QString("+007"), 7, 7, true},
    {"OnlyZeros", QString("000"), 0, 0, false},
    {"Exponent", QString("1e3"), 1, 1000, true},
    {"NoDigits", QString("abc"), 0, 0, false},
    {"Yes", QString("yes"), 0, 0, true},
    {"YesInCapitals", QString("YES"), 0, 0, true},
    {"True", QString("  True"), 0, 0, true},
    {"No", QString("NO"), 0, 0, false},
    {"Empty", QString(""), 0, 0, false},
    {"TooManyDigits", QString("99999999999999999999"), kLargest, 99999999999999999999.0, true},
    {"TooManyNegativeDigits", QString("-99999999999999999999"), std::numeric_limits<qint64>::min(),
     -99999999999999999999.0, true},
    // Numbers and truth values, as the panes save them and the database gives them back.
    {"Integer", QVariant(qint64(1024)), 1024, 1024, true},
    {"SmallInteger", QVariant(5), 5, 5, true},
    {"Zero", QVariant(0), 0, 0, false},
    {"NegativeInteger", QVariant(-3), -3, -3, true},
    {"FloatingPoint", QVariant(72.5), 72, 72.5, true},
    {"FloatingPointZero", QVariant(0.0), 0, 0, false},
    {"HugeFloatingPoint", QVariant(1e300), kLargest, 1e300, true},
    {"UnsignedPastTheRange", QVariant(std::numeric_limits<qulonglong>::max()), kLargest,
     double(std::numeric_limits<qulonglong>::max()), true},
    {"BooleanTrue", QVariant(true), 1, 1, true},
    {"BooleanFalse", QVariant(false), 0, 0, false},
    // Neither text nor a number.
    {"BinaryData", QVariant(QByteArray("1")), 0, 0, false},
    {"Absent", QVariant(), 0, 0, false},
};

// Names each case after its row, so a failure shows "Negative" or "Exponent" instead of an index.
INSTANTIATE_TEST_SUITE_P(Cases, OptionValuesTest, ::testing::ValuesIn(kOptions), [](const auto& info) {
    return std::string(info.param.name);
});

} // namespace
