#pragma once

// Fills GuiHooks with the widgets that answer them: a message box for an alert, a file dialog for the
// file picker and the widget style's file and folder icons. Called once at start, after the
// application object is made.
namespace WidgetPresenters {

void install();

} // namespace WidgetPresenters
