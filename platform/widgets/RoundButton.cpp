/*
 * Draws a button with its own rounded background and text colour, or leaves the drawing to the
 * style when neither is set. The background colour yields a hover and a pressed shade, and pointer
 * events choose which of the three becomes m_currentBackground, the one paintEvent() reads. Press
 * and release are handled here instead of in QPushButton, linked by m_mouseDown.
 */
#include "RoundButton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>

namespace {

constexpr qreal kMouseOverDarkening = 0.1;
constexpr qreal kPressedDarkening = 0.3;

} // namespace

RoundButton::RoundButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent)
{
    // Has Qt repaint on entry and exit, which the style's hover look needs when paintEvent() falls
    // back to it.
    setAttribute(Qt::WA_Hover);
}

// Scales the colour channels and keeps the alpha: at a fraction of 0.3, a channel of 0.5 becomes
// 0.35.
QColor RoundButton::blendedWithBlack(const QColor& color, qreal fraction)
{
    const QColor rgb = color.toRgb();
    return QColor::fromRgbF(float(rgb.redF() * (1 - fraction)), float(rgb.greenF() * (1 - fraction)),
                            float(rgb.blueF() * (1 - fraction)), rgb.alphaF());
}

void RoundButton::setBgColor(const std::optional<QColor>& color)
{
    m_bgColor = color;
    // Without a colour both shades are cleared too, so hovering and pressing bring no background
    // back.
    m_bgColorMouseOver = color ? std::optional(blendedWithBlack(*color, kMouseOverDarkening)) : std::nullopt;
    m_bgColorHighlighted = color ? std::optional(blendedWithBlack(*color, kPressedDarkening)) : std::nullopt;
    setCurrentBackground(color);
}

void RoundButton::setTextColor(const std::optional<QColor>& color)
{
    m_textColor = color;
    update();
}

void RoundButton::setUnderline(bool underline)
{
    m_underline = underline;
    update();
}

void RoundButton::setCornerRadius(qreal radius)
{
    m_cornerRadius = radius;
    update();
}

void RoundButton::setCurrentBackground(const std::optional<QColor>& color)
{
    m_currentBackground = color;
    update();
}

void RoundButton::paintEvent(QPaintEvent* event)
{
    // Underline and corner radius therefore have no effect until a colour is set.
    if (!m_currentBackground && !m_textColor) {
        QPushButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_currentBackground) {
        QPainterPath plate;
        plate.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
        painter.fillPath(plate, *m_currentBackground);
    }
    QFont titleFont = font();
    titleFont.setUnderline(m_underline);
    painter.setFont(titleFont);
    painter.setPen(m_textColor.value_or(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText)));
    if (!icon().isNull()) {
        QStyleOptionButton option;
        initStyleOption(&option);
        // With the text cleared the style adds only the icon; the text is drawn below, centred on
        // the whole button.
        option.text.clear();
        option.features |= QStyleOptionButton::Flat;
        style()->drawControl(QStyle::CE_PushButtonLabel, &option, &painter, this);
    }
    painter.drawText(rect(), Qt::AlignCenter, text());
}

void RoundButton::enterEvent(QEnterEvent* event)
{
    QPushButton::enterEvent(event);
    // m_mouseDown outlasts a leave, so coming back before the release shows the pressed shade
    // again.
    setCurrentBackground(m_mouseDown ? m_bgColorHighlighted : m_bgColorMouseOver);
    if (m_pointingHandCursor)
        setCursor(Qt::PointingHandCursor);
}

void RoundButton::leaveEvent(QEvent* event)
{
    QPushButton::leaveEvent(event);
    setCurrentBackground(m_bgColor);
    if (m_pointingHandCursor)
        setCursor(Qt::ArrowCursor);
}

void RoundButton::mousePressEvent(QMouseEvent* event)
{
    // The plain button's own press tracking would draw a pressed look of its own style.
    event->accept();
    if (!isEnabled())
        return;
    m_mouseDown = true;
    setCurrentBackground(m_bgColorHighlighted);
}

void RoundButton::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // A release that follows no press taken here is ignored, and the flag is cleared wherever the
    // release lands.
    if (!std::exchange(m_mouseDown, false))
        return;
    // Letting go outside the button cancels the click. The base handler does not run, so clicked()
    // has to be emitted here.
    if (rect().contains(event->position().toPoint()))
        emit clicked(isChecked());
}

void RoundButton::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    // Drops whatever hover or pressed shade was left from before the button was disabled.
    if (event->type() == QEvent::EnabledChange && isEnabled())
        setCurrentBackground(m_bgColor);
}
