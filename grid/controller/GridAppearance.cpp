/*
 * Chooses dark or light from an ordered list of sources and supplies the matching palette. The
 * first source with an answer decides. Nothing is cached here, so a caller learns of a change only
 * by asking again.
 */
#include "GridAppearance.h"

#include "platform/os/PortalSettings.h"
#include "platform/os/UserDefaults.h"

#include <QApplication>
#include <QPalette>

namespace {

QPalette darkPalette()
{
    QPalette palette = QApplication::palette();
    const QColor base(43, 43, 46);
    const QColor text(228, 228, 232);
    palette.setColor(QPalette::Window, base);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::Button, base);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::PlaceholderText, QColor(130, 130, 136));
    // setColor without a group sets every group, so the disabled colours must come after the
    // general ones.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(130, 130, 136));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(130, 130, 136));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(130, 130, 136));
    palette.setColor(QPalette::Light, QColor(70, 70, 74));
    palette.setColor(QPalette::Mid, QColor(70, 70, 74));
    palette.setColor(QPalette::Link, QColor(88, 150, 255));
    return palette;
}

} // namespace

namespace GridAppearance {

bool isDarkMode()
{
    return isDarkModeIgnoringDefault(false);
}

bool isDarkModeIgnoringDefault(bool ignoreDefault)
{
    // The setting can only force dark; when it is off, the later sources decide.
    if (!ignoreDefault && UserDefaults::standardUserDefaults().boolForKey(QLatin1String(kAlwaysUseDarkModeKey)))
        return true;
    // An answer of false is final too: the palette is consulted only when the portal has no
    // preference.
    if (const std::optional<bool> prefersDark = PortalSettings::shared().prefersDarkColorScheme())
        return *prefersDark;
    const QPalette palette = QApplication::palette();
    // Text lighter than its window means dark; equal lightness counts as light.
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

QPalette palette(bool dark)
{
    return dark ? darkPalette() : QApplication::palette();
}

} // namespace GridAppearance
