#include "TextLayer.h"

#include "grid/layers/TextTruncation.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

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
    drawAgain();
}

void TextLayer::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    drawAgain();
}

void TextLayer::setWraps(bool wraps)
{
    m_wraps = wraps;
    layOutAgain();
}

void TextLayer::setPlateColor(const QColor& color)
{
    m_plateColor = color;
    drawAgain();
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
    return TextTruncation::truncateMiddle(m_text, m_font, size(), m_wraps).text;
}

int TextLayer::lineCount() const
{
    return static_cast<int>(shownLines().size());
}

const QStringList& TextLayer::shownLines() const
{
    if (!m_shownLines)
        m_shownLines = m_truncates ? TextTruncation::truncateMiddle(m_text, m_font, size(), m_wraps).lines
                                   : TextTruncation::lines(m_text, m_font, size().width(), m_wraps);
    return *m_shownLines;
}

void TextLayer::layOutAgain()
{
    m_shownLines.reset();
    drawAgain();
}

void TextLayer::drawAgain()
{
    m_picture = QImage();
    update();
}

void TextLayer::sizeChanged()
{
    layOutAgain();
}

void TextLayer::prepareLayerPainting()
{
    shownLines();
}

void TextLayer::paintLayer(QPainter* painter)
{
    const QPaintDevice* device = painter->device();
    const qreal ratio = device ? device->devicePixelRatioF() : 1.0;
    const bool atRest = painter->worldTransform().type() <= QTransform::TxTranslate;
    // A box that changes size from frame to frame (a resize under way) would make a picture at each.
    const bool sizeSettled = std::exchange(m_lastPaintedSize, size()) == size();
    if (!hasPicture(ratio) && (!atRest || !sizeSettled)) {
        // Scaled before it was ever shown at rest (the frames of a grid's first opening), the text is
        // drawn as it is: making the picture then would put full-size glyphs for every label on the
        // frame that shows least.
        painter->save();
        // Within what the painter clips already: a status line shows only its top part as it slides in.
        painter->setClipRect(boundingRect(), Qt::IntersectClip);
        drawText(painter);
        painter->restore();
        return;
    }
    const QImage& shown = picture(ratio);
    if (shown.isNull())
        return;
    if (atRest) {
        // At rest the picture lands on whole device pixels, as its glyphs would have: nothing
        // resamples it.
        const QPointF at = painter->deviceTransform().map(QPointF());
        painter->drawImage(m_pictureOrigin + (QPointF(std::round(at.x()), std::round(at.y())) - at) / ratio, shown);
        return;
    }
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(m_pictureOrigin, shown);
    painter->restore();
}

bool TextLayer::hasPicture(qreal devicePixelRatio) const
{
    return !m_picture.isNull() && m_picture.devicePixelRatio() == devicePixelRatio;
}

const QImage& TextLayer::picture(qreal devicePixelRatio) const
{
    if (hasPicture(devicePixelRatio))
        return m_picture;
    m_picture = QImage();
    // Only the part of the box the lines and their plate cover, on whole device pixels: a label's
    // box is mostly empty, and a status line's spans the grid.
    const QRectF area = linesArea(shownLines(), QFontMetricsF(m_font)) & boundingRect();
    if (m_text.isEmpty() || area.isEmpty())
        return m_picture;
    const QPoint topLeft(int(std::floor(area.left() * devicePixelRatio)),
                         int(std::floor(area.top() * devicePixelRatio)));
    const QPoint bottomRight(int(std::ceil(area.right() * devicePixelRatio)),
                             int(std::ceil(area.bottom() * devicePixelRatio)));
    m_pictureOrigin = QPointF(topLeft) / devicePixelRatio;
    m_picture = QImage(QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y()),
                       QImage::Format_ARGB32_Premultiplied);
    m_picture.setDevicePixelRatio(devicePixelRatio);
    m_picture.fill(Qt::transparent);
    QPainter painter(&m_picture);
    painter.translate(-m_pictureOrigin);
    drawText(&painter);
    return m_picture;
}

void TextLayer::drawText(QPainter* painter) const
{
    const QFontMetricsF metrics(m_font);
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
}

QRectF TextLayer::linesArea(const QStringList& lines, const QFontMetricsF& metrics) const
{
    qreal widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    if (widest <= 0)
        return {};
    const qreal width = std::min(size().width(), widest + 2 * kPlatePadding);
    qreal x = (size().width() - width) / 2;
    if (m_alignment & Qt::AlignLeft)
        x = 0;
    else if (m_alignment & Qt::AlignRight)
        x = size().width() - width;
    return {x, 0, width, metrics.lineSpacing() * lines.size()};
}

void TextLayer::paintPlate(QPainter* painter, const QStringList& lines, const QFontMetricsF& metrics) const
{
    const QRectF plate = linesArea(lines, metrics);
    if (plate.isEmpty())
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_plateColor);
    painter->drawRoundedRect(plate, kPlateCornerRadius, kPlateCornerRadius);
    painter->restore();
}
