#pragma once

#include "grid/window/TransparentWindow.h"

#include <QSize>

// The strip under the tray item that a drag from another program reaches to open the grid. It takes
// drags to notice them, but never a drop: the drag goes on to the grid. Hidden, it draws nothing and
// lets the pointer through until it leaves the screen.
class ScreenTopDragWindow : public TransparentWindow
{
    Q_OBJECT
public:
    static constexpr QSize kPictureSize {180, 30};

    ScreenTopDragWindow();

    void setDark(bool dark);
    // Drawn and taking drags, or blank and letting the pointer through.
    void setShowing(bool showing);
    bool isShowing() const { return m_showing; }
    bool isMouseOverDragArea() const { return m_mouseOverDragArea; }

signals:
    void dragEntered();
    void dragExited();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool m_dark = false;
    bool m_showing = false;
    bool m_mouseOverDragArea = false;
};
