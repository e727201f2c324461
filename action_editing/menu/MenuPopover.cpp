/*
 * Sets up a top-level window that shows without taking the focus and paints a translucent
 * background inside an outline; until an outline is set it paints nothing.
 */
#include "MenuPopover.h"

#include <QPainter>

MenuPopover::MenuPopover(bool dark)
    : QWidget(nullptr,
              Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus
                  | Qt::NoDropShadowWindowHint | Qt::X11BypassWindowManagerHint)
    , m_dark(dark)
{
    // Needed for the area outside the outline, such as rounded corners, to stay see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Closing must not delete the window, because the menu controller owns it through a
    // unique_ptr.
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void MenuPopover::setDark(bool dark)
{
    m_dark = dark;
    update();
}

void MenuPopover::setOutline(const QPainterPath& outline)
{
    m_outline = outline;
    update();
}

QColor MenuPopover::backgroundColor(bool dark)
{
    return dark ? QColor(40, 40, 43, 245) : QColor(246, 246, 248, 245);
}

void MenuPopover::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(m_outline, backgroundColor(m_dark));
    painter.setPen(QPen(m_dark ? QColor(255, 255, 255, 40) : QColor(0, 0, 0, 40), 1));
    painter.drawPath(m_outline);
}
