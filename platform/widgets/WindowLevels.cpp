/*
 * Keeps the windows sorted from lowest to highest level and raises the visible ones in that order,
 * so the highest ends in front.
 */
#include "WindowLevels.h"

#include <algorithm>

void WindowLevels::setLevel(QWidget* window, WindowLevel level)
{
    m_entries.removeIf([window](const Entry& entry) { return !entry.window || entry.window == window; });
    m_entries.append({window, level});
    // Stable, so the window set last goes above its equals: with A and B at one level, setting A
    // again gives B, A.
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const Entry& a, const Entry& b) { return a.level < b.level; });
    if (!window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        window->setWindowFlag(Qt::WindowStaysOnTopHint);
    raiseInOrder();
}

WindowLevel WindowLevels::level(const QWidget* window) const
{
    for (const Entry& entry : m_entries) {
        if (entry.window == window)
            return entry.level;
    }
    // A window without an entry counts as the lowest level.
    return WindowLevel::MainMenu;
}

void WindowLevels::raiseInOrder()
{
    for (const Entry& entry : m_entries) {
        if (entry.window && entry.window->isVisible())
            entry.window->raise();
    }
}
