/*
 * Works out where a toolbar item lies from the window's rectangle, clicks there and finds the
 * pane's window by its exact title.
 */
#include "SettingsToolbar.h"

#include "support/TestDisplay.h"
#include "support/WaitFor.h"
#include "support/WindowGeometry.h"

namespace SettingsToolbar {

QPoint itemCenter(const QRect& window, int index)
{
    // Index 2 in a window at (100, 50) gives x = 100 + 48 + 4 + 192 = 344 and y = 50 + 24 = 74.
    return window.topLeft() + QPoint(kItemWidth / 2 + 4 + index * kItemWidth, 24);
}

QRect showPane(const TestDisplay& display, const QString& currentTitle, int index, const QString& paneTitle)
{
    const QString current = "^" + currentTitle + "$";
    if (!waitFor([&] { return display.activeWindowName() == currentTitle; }))
        return {};
    const QRect window = settledGeometry([&] { return windowGeometry(display, current); });
    if (window.isEmpty() || !display.click(itemCenter(window, index)))
        return {};
    QRect pane;
    waitFor([&] { return !(pane = windowGeometry(display, "^" + paneTitle + "$")).isEmpty(); });
    return pane;
}

} // namespace SettingsToolbar
