/*
 * A push button that lets the style draw it, but from an option that is always raised.
 */
#include "PointingHandButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

PointingHandButton::PointingHandButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent)
{
    setCursor(Qt::PointingHandCursor);
}

void PointingHandButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Only the painted copy of the state changes; isDown() still tells the truth.
    option.state &= ~QStyle::State_Sunken;
    option.state |= QStyle::State_Raised;
    painter.drawControl(QStyle::CE_PushButton, option);
}
