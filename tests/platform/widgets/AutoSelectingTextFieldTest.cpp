/*
 * Checks that a text field selects its whole content again whenever the cursor or selection moves,
 * so that each typed key replaces the one before.
 */
#include "platform/widgets/AutoSelectingTextField.h"

#include "platform/widgets/MaxLengthTextFieldFormatter.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

bool wholeTextSelected(const QLineEdit& field)
{
    return field.selectionStart() == 0 && field.selectedText() == field.text();
}

TEST(AutoSelectingTextField, SelectsEverythingAgainAfterTheSelectionMoves)
{
    const QString texts[] = {"A", "AB"};
    for (const QString& text : texts) {
        AutoSelectingTextField field;
        field.setText(text);
        field.setCursorPosition(0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return wholeTextSelected(field); })) << text.toStdString();
        // An empty selection at position 1 is the end of "A" but the middle of "AB", so both
        // places are tried.
        field.setSelection(1, 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return wholeTextSelected(field); })) << text.toStdString();
    }
}

TEST(AutoSelectingTextField, EachTypedKeyReplacesTheLastOne)
{
    AutoSelectingTextField field;
    MaxLengthTextFieldFormatter formatter;
    field.setValidator(&formatter);
    for (const char* key : {"a", "b", "7"}) {
        QTest::keyClicks(&field, key);
        EXPECT_EQ(field.text(), QString(key).toUpper());
        // The next key must wait for this: without the selection, "b" would no longer replace the
        // "A".
        EXPECT_TRUE(QTest::qWaitFor([&] { return field.selectedText() == field.text(); })) << key;
    }
}

} // namespace
