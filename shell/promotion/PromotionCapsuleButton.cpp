/*
 * Draws a capsule button in a filled or an outlined form. The constructor fixes the font, size and
 * corner radius, and setDark picks the colours; the base class paints the button, and paintEvent
 * adds the outline when it is not filled.
 */
#include "PromotionCapsuleButton.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

PromotionCapsuleButton::PromotionCapsuleButton(const QString& text, bool filled, bool dark, QWidget* parent)
    : RoundButton(text, parent)
    , m_filled(filled)
{
    QFont label = font();
    label.setPixelSize(14);
    label.setWeight(filled ? QFont::DemiBold : QFont::Normal);
    setFont(label);
    // The height follows the font: a text height of 17 gives 39 pixels and a radius of 19.5, which
    // makes the ends half circles.
    const int height = QFontMetrics(label).height() + 22;
    setFixedSize(180, height);
    setCornerRadius(height / 2.0);
    // Gives m_primary its first colour, which paintEvent needs.
    setDark(dark);
}

void PromotionCapsuleButton::setDark(bool dark)
{
    m_primary = dark ? Qt::white : Qt::black;
    if (m_filled) {
        setBgColor(m_primary);
        setTextColor(dark ? Qt::black : Qt::white);
    } else {
        setTextColor(m_primary);
    }
    update();
}

void PromotionCapsuleButton::paintEvent(QPaintEvent* event)
{
    RoundButton::paintEvent(event);
    if (m_filled)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor outline = m_primary;
    outline.setAlphaF(0.55f);
    painter.setPen(QPen(outline, 1));
    // A pen one pixel wide is centred on its path, so the half-pixel inset keeps the line inside
    // the widget: across 180 pixels it runs from 0.5 to 179.5.
    const QRectF edge = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawRoundedRect(edge, edge.height() / 2, edge.height() / 2);
}
