#pragma once

#include <QWidget>

// A borderless, see-through window that stays above the others and never shows in a task bar: the
// base of the grid windows and of the drag strip. It starts at the main-menu level (WindowLevels).
class TransparentWindow : public QWidget
{
    Q_OBJECT
public:
    explicit TransparentWindow(const QRect& contentRect, QWidget* parent = nullptr);
};
