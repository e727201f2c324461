#pragma once

#include <QPalette>

// Whether the grid is drawn dark: "GridAlwaysUseDarkMode", else the colour scheme the desktop's
// settings portal asks for (as last heard: nothing here waits for the portal), else the lightness of
// the application's palette.
namespace GridAppearance {

inline constexpr const char* kAlwaysUseDarkModeKey = "GridAlwaysUseDarkMode";

bool isDarkMode();
// With ignoreDefault, "GridAlwaysUseDarkMode" is not consulted.
bool isDarkModeIgnoringDefault(bool ignoreDefault);
// The colours of a window of ours drawn dark, or the application's own for light.
QPalette palette(bool dark);

} // namespace GridAppearance
