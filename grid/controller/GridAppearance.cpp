#include "GridAppearance.h"

#include "platform/os/PortalSettings.h"
#include "platform/os/UserDefaults.h"

#include <QGuiApplication>
#include <QPalette>

namespace GridAppearance {

bool isDarkMode()
{
    return isDarkModeIgnoringDefault(false);
}

bool isDarkModeIgnoringDefault(bool ignoreDefault)
{
    if (!ignoreDefault && UserDefaults::standardUserDefaults().boolForKey(QLatin1String(kAlwaysUseDarkModeKey)))
        return true;
    if (const std::optional<bool> prefersDark = PortalSettings::shared().prefersDarkColorScheme())
        return *prefersDark;
    const QPalette palette = QGuiApplication::palette();
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

} // namespace GridAppearance
