/*
 * A flat push button that paints only its centred text, without the style, and sizes itself from
 * that text.
 */
#include "LinkButton.h"

#include <QFontMetrics>
#include <QPainter>

LinkButton::LinkButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent)
{
    QFont linkFont = font();
    linkFont.setPixelSize(kFontPixelSize);
    linkFont.setUnderline(true);
    setFont(linkFont);
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
}

QSize LinkButton::sizeHint() const
{
    // Text measuring 60 by 16 asks for 62 by 18.
    return QFontMetrics(font()).size(Qt::TextSingleLine, text()) + QSize(2, 2);
}

void LinkButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::Link));
    painter.drawText(rect(), Qt::AlignCenter, text());
}
