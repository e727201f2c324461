#include "TextLayer.h"

#include "grid/layers/TextTruncation.h"

#include <QFontMetricsF>
#include <QPainter>

TextLayer::TextLayer(QGraphicsItem* parent)
    : Layer(parent)
{
    setFrame({0, -10, 25, 20});
}

void TextLayer::setText(const QString& text)
{
    m_text = text;
    update();
}

void TextLayer::setFont(const QFont& font)
{
    m_font = font;
    update();
}

void TextLayer::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void TextLayer::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void TextLayer::setWraps(bool wraps)
{
    m_wraps = wraps;
    update();
}

void TextLayer::setTruncates(bool truncates)
{
    m_truncates = truncates;
    update();
}

QString TextLayer::displayedText() const
{
    if (!m_truncates)
        return m_text;
    return TextTruncation::truncateMiddle(m_text, m_font, size(), m_wraps);
}

int TextLayer::lineCount() const
{
    return static_cast<int>(TextTruncation::lines(displayedText(), m_font, size().width(), m_wraps).size());
}

void TextLayer::paintLayer(QPainter* painter)
{
    const QFontMetricsF metrics(m_font);
    painter->save();
    painter->setClipRect(boundingRect());
    painter->setFont(m_font);
    painter->setPen(m_color);
    qreal y = 0;
    for (const QString& line : TextTruncation::lines(displayedText(), m_font, size().width(), m_wraps)) {
        painter->drawText(QRectF(0, y, size().width(), metrics.lineSpacing()), m_alignment | Qt::AlignTop, line);
        y += metrics.lineSpacing();
    }
    painter->restore();
}
