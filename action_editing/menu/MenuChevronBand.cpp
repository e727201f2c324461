/*
 * Paints one scroll band of the menu and reports the pointer entering and leaving it through the
 * call given at construction; the scrolling itself is left to the receiver of that call.
 */
#include "MenuChevronBand.h"

#include "action_editing/menu/MenuPopover.h"

#include <QPainter>
#include <QPainterPath>

MenuChevronBand::MenuChevronBand(bool up, bool dark, std::function<void(bool hovering)> hovered, QWidget* parent)
    : QWidget(parent)
    , m_up(up)
    , m_dark(dark)
    , m_hovered(std::move(hovered))
{
    setObjectName(up ? QStringLiteral("TopChevron") : QStringLiteral("BottomChevron"));
}

void MenuChevronBand::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), MenuPopover::backgroundColor(m_dark));
    const QPointF centre = QRectF(rect()).center();
    const qreal half = 5;
    // Widget y grows downwards, so a negative rise lifts the tip: in the upper band the ends lie
    // 2.5 below the centre and the tip 2.5 above it.
    const qreal rise = m_up ? -2.5 : 2.5;
    QPainterPath chevron;
    chevron.moveTo(centre.x() - half, centre.y() - rise);
    chevron.lineTo(centre.x(), centre.y() + rise);
    chevron.lineTo(centre.x() + half, centre.y() - rise);
    painter.setPen(QPen(m_dark ? QColor(255, 255, 255, 140) : QColor(0, 0, 0, 130), 2, Qt::SolidLine, Qt::RoundCap,
                        Qt::RoundJoin));
    painter.drawPath(chevron);
}

void MenuChevronBand::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    // Called unchecked here and in leaveEvent(), so the constructor must be given a non-empty
    // function.
    m_hovered(true);
}

void MenuChevronBand::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    m_hovered(false);
}
