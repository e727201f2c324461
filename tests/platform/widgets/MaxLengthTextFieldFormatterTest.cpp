/*
 * Passes entries through the formatter, first by calling validate() directly and then by typing
 * into a QLineEdit that uses it as its validator. validate() both judges the text and rewrites it
 * in place to upper case, which is how the capital reaches the field.
 */
#include "platform/widgets/MaxLengthTextFieldFormatter.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct FormatterCase
{
    int maxLength;
    QString typed;
    QValidator::State state;
    // Left empty for refused entries, where it is not compared.
    QString shown; // what the field holds when the entry is accepted
};

void PrintTo(const FormatterCase& c, std::ostream* os)
{
    *os << '"' << c.typed.toStdString() << "\" with at most " << c.maxLength;
}

class MaxLengthTextFieldFormatterValidate : public testing::TestWithParam<FormatterCase>
{
};

TEST_P(MaxLengthTextFieldFormatterValidate, LimitsAndUpperCases)
{
    const FormatterCase& c = GetParam();
    MaxLengthTextFieldFormatter formatter;
    formatter.setMaxLength(c.maxLength);
    // A copy, because validate() takes the text and the cursor position by reference and may
    // change both.
    QString input = c.typed;
    int position = int(input.size());
    EXPECT_EQ(formatter.validate(input, position), c.state);
    if (c.state == QValidator::Acceptable) {
        EXPECT_EQ(input, c.shown);
    }
}

// A space alone is refused, yet "ab " passes with a limit of three. An empty entry is accepted, so
// a field can be cleared. "ß" is one character as typed, but its upper case is "SS", two
// characters against a limit of one.
INSTANTIATE_TEST_SUITE_P(Entries,
                         MaxLengthTextFieldFormatterValidate,
                         testing::Values(FormatterCase {1, "a", QValidator::Acceptable, "A"},
                                         FormatterCase {1, "A", QValidator::Acceptable, "A"},
                                         FormatterCase {1, "7", QValidator::Acceptable, "7"},
                                         FormatterCase {1, QString::fromUtf8("é"), QValidator::Acceptable,
                                                        QString::fromUtf8("É")},
                                         FormatterCase {1, "", QValidator::Acceptable, ""},
                                         FormatterCase {1, "ab", QValidator::Invalid, {}},
                                         FormatterCase {1, " ", QValidator::Invalid, {}},
                                         FormatterCase {1, QString::fromUtf8("ß"), QValidator::Invalid, {}},
                                         FormatterCase {3, "ab ", QValidator::Acceptable, "AB "}));

// The line edit test below relies on this default, as it sets no limit.
TEST(MaxLengthTextFieldFormatter, IsOneCharacterByDefault)
{
    EXPECT_EQ(MaxLengthTextFieldFormatter().maxLength(), 1);
}

TEST(MaxLengthTextFieldFormatter, ALineEditShowsTheCapitalAndRefusesMore)
{
    QLineEdit field;
    MaxLengthTextFieldFormatter formatter;
    field.setValidator(&formatter);

    // A refused key leaves the field as it was: the space adds nothing to the empty text, and "w"
    // would make two characters, so "Q" stays.
    QTest::keyClicks(&field, " ");
    EXPECT_EQ(field.text(), "");
    QTest::keyClicks(&field, "q");
    EXPECT_EQ(field.text(), "Q");
    QTest::keyClicks(&field, "w");
    EXPECT_EQ(field.text(), "Q");
}

} // namespace
