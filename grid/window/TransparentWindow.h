#pragma once

#include "platform/widgets/SelfPlacedWindow.h"

#include <QWidget>

// A borderless, see-through window that stays above the others and never shows in a task bar: the
// base of the grid windows and of the drag strip. It starts at the main-menu level (WindowLevels).
class TransparentWindow : public QWidget
{
    Q_OBJECT
public:
    enum class Placement {
        // Where the window manager lets it stand, as the pinned grid, which the user may find anywhere.
        ByWindowManager,
        // Where the application puts it, under a Wayland compositor too (SelfPlacedWindow), typed into
        // as the main grid is or never, as the strip.
        TakingKeyboard,
        LeavingKeyboard,
    };

    TransparentWindow(const QRect& contentRect, Placement placement, QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;

private:
    Placement m_placement;
};
