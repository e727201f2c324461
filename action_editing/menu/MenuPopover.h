#pragma once

#include <QPainterPath>
#include <QWidget>

// A borderless, translucent window of the add-action menu that never takes the focus: the menu's own
// window and the description beside it. It paints the menu's background inside its outline; its
// class name tells the grid that such a window does not keep the grid open. Like every menu on X11 the
// window manager does not manage it: it frames nothing of it and grabs none of its clicks, so the
// Alt-click that chooses "Develop Action..." reaches it where the window manager binds Alt with a
// button to moving windows.
class MenuPopover : public QWidget
{
    Q_OBJECT

public:
    explicit MenuPopover(bool dark);

    void setDark(bool dark);
    bool isDark() const { return m_dark; }
    // In the window's coordinates; the background fills it.
    void setOutline(const QPainterPath& outline);

    static QColor backgroundColor(bool dark);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPainterPath m_outline;
    bool m_dark;
};
