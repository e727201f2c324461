#include "TextLayer.h"

#include "grid/layers/TextTruncation.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace {

// The plate reaches this far past the widest line on either side.
constexpr qreal kPlatePadding = 4;
constexpr qreal kPlateCornerRadius = 4;

} // namespace

TextLayer::TextLayer(QGraphicsItem* parent)
    : Layer(parent)
{
    setFrame({0, -10, 25, 20});
}

void TextLayer::setText(const QString& text)
{
    m_text = text;
    layOutAgain();
}

void TextLayer::setFont(const QFont& font)
{
    m_font = font;
    layOutAgain();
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
    layOutAgain();
}

void TextLayer::setPlateColor(const QColor& color)
{
    m_plateColor = color;
    update();
}

void TextLayer::setTruncates(bool truncates)
{
    m_truncates = truncates;
    layOutAgain();
}

QString TextLayer::displayedText() const
{
    if (!m_truncates)
        return m_text;
    return TextTruncation::truncateMiddle(m_text, m_font, size(), m_wraps);
}

int TextLayer::lineCount() const
{
    return static_cast<int>(shownLines().size());
}

const QStringList& TextLayer::shownLines() const
{
    if (!m_shownLines)
        m_shownLines = TextTruncation::lines(displayedText(), m_font, size().width(), m_wraps);
    return *m_shownLines;
}

void TextLayer::layOutAgain()
{
    m_shownLines.reset();
    update();
}

void TextLayer::sizeChanged()
{
    layOutAgain();
}

void TextLayer::paintLayer(QPainter* painter)
{
    const QFontMetricsF metrics(m_font);
    painter->save();
    painter->setClipRect(boundingRect());
    const QStringList& lines = shownLines();
    if (m_plateColor.alpha() > 0)
        paintPlate(painter, lines, metrics);
    painter->setFont(m_font);
    painter->setPen(m_color);
    qreal y = 0;
    for (const QString& line : lines) {
        painter->drawText(QRectF(0, y, size().width(), metrics.lineSpacing()), m_alignment | Qt::AlignTop, line);
        y += metrics.lineSpacing();
    }
    painter->restore();
}

void TextLayer::paintPlate(QPainter* painter, const QStringList& lines, const QFontMetricsF& metrics) const
{
    qreal widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    if (widest <= 0)
        return;
    const qreal width = std::min(size().width(), widest + 2 * kPlatePadding);
    qreal x = (size().width() - width) / 2;
    if (m_alignment & Qt::AlignLeft)
        x = 0;
    else if (m_alignment & Qt::AlignRight)
        x = size().width() - width;
    const QRectF plate(x, 0, width, metrics.lineSpacing() * lines.size());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_plateColor);
    painter->drawRoundedRect(plate, kPlateCornerRadius, kPlateCornerRadius);
    painter->restore();
}
