#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

class TestDisplay;

// The settings window's toolbar, clicked as a user does on a test display.
namespace SettingsToolbar {

// The width of each toolbar item, as the settings window lays them out.
constexpr int kItemWidth = 96;

// The middle of the toolbar item of that index (counted from 0) in a settings window at that place.
QPoint itemCenter(const QRect& window, int index);

// Clicks the toolbar item of that index once the settings window showing the pane titled
// currentTitle has settled where its window manager placed it and holds the focus, so that the click
// lands on the item; then waits for the pane titled paneTitle. Its window's place, empty when it never
// showed.
QRect showPane(const TestDisplay& display, const QString& currentTitle, int index, const QString& paneTitle);

} // namespace SettingsToolbar
