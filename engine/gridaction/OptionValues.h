#pragma once

#include <QVariant>

// How every reader of a grid action's option values (the panes, the built-in actions) reads them as
// numbers and truth values. One value may arrive in several forms: panes save numbers, truth values
// and choices as integers, older builds and add-on bundles saved them as text, and the database
// gives back what was written. Each form reads alike:
// - text by its leading characters, after any blanks: "12abc" is 12, "72.5 px" is 72.5, "abc" is 0,
//   and a truth value is true when its first character (after an optional sign and zeros) is "Y",
//   "y", "T", "t" or a digit from 1 to 9;
// - integers, floating-point numbers and booleans as themselves (a truth value is any number but 0);
// - binary data and a missing value as 0 and false.
namespace OptionValues {

// True for an integer, a floating-point number or a boolean: a value that reads as itself.
bool isNumber(const QVariant& value);
// Whole numbers past the range stop at its end rather than wrapping round; a fraction is cut off.
qint64 integerValue(const QVariant& value);
double numberValue(const QVariant& value);
bool boolValue(const QVariant& value);

} // namespace OptionValues
