#pragma once

class QWidget;

namespace WidgetHelpers {

// Hides or shows the widget, at once or with a 0.5 s opacity fade. A fade-in shows the widget first;
// a fade-out hides it when the fade ends. A new call takes over from a fade still running, from the
// opacity it had reached. A widget that carries a graphics effect of its own changes at once, since
// the fade would have to replace that effect.
void setHiddenWithFade(QWidget* widget, bool hidden, bool fade);

} // namespace WidgetHelpers
