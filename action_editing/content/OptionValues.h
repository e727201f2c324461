#pragma once

#include <QVariant>

// How panes read back the option values they wrote. A value comes back from the database as text
// when it was written as a number, so each reads as the number its leading text spells: "12abc" is
// 12, "abc" is 0, and a truth value is true when its first character after blanks (and an optional
// sign and zeros) is "Y", "y", "T", "t" or a digit from 1 to 9.
namespace OptionValues {

qint64 integerValue(const QVariant& value);
bool boolValue(const QVariant& value);

} // namespace OptionValues
