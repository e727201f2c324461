#pragma once

#include <QVariant>

// How an action's stored option values, saved as text by its pane, are read as numbers and truth
// values: by their leading characters, the way the panes of every earlier version wrote them, so a
// value such as "85%" or "yes" still means what the user chose. A value that is not text reads as 0
// or false.
namespace OptionText {

// The leading decimal integer after any blanks and a sign; 0 when there is none.
int integerValue(const QVariant& value);
// The leading decimal number (digits, a point, an exponent) after any blanks; 0 when there is none.
float numberValue(const QVariant& value);
// True when, after any blanks, a sign and leading zeros, the text begins with Y, y, T, t or a digit
// 1 to 9.
bool truthValue(const QVariant& value);

} // namespace OptionText
