#pragma once

#include <QString>

// The application's version as the launch bookkeeping stores it.
namespace AppVersion {

// The version string of this build ("4.0.0").
QString shortVersionString();
// The number the text starts with, as far as it reads as a decimal number ("4.8.1" gives 4.8,
// "12" gives 12); 0 when it starts with none.
double leadingNumber(const QString& text);

} // namespace AppVersion
