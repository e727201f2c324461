#pragma once

#include "platform/widgets/SelfPlacedWindow.h"

#include <QWidget>

// A borderless, see-through window that stays above the others and never shows in a task bar: the
// base of the grid windows and of the drag strip. It starts at the main-menu level (WindowLevels).
// It stands where the application puts it, under a Wayland compositor too (SelfPlacedWindow).
class TransparentWindow : public QWidget
{
    Q_OBJECT
public:
    TransparentWindow(const QRect& contentRect, SelfPlacedWindow::Keyboard keyboard, QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;

private:
    SelfPlacedWindow::Keyboard m_keyboard;
};
