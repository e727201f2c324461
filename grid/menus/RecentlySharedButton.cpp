/*
 * Draws a rounded plate with a down-pointing arrow and lays a text layer for the title over it.
 * The title's measured width fixes the frame once, in the constructor, so measuring and display
 * must use the same titleFont().
 */
#include "RecentlySharedButton.h"

#include "grid/content/GridPictures.h"
#include "grid/layers/TextLayer.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr int kTitlePixelSize = 11;
constexpr qreal kTitleKerning = -0.2;
// The title sits left of centre, leaving the arrow its room at the right end.
constexpr qreal kLabelOffset = 6;
constexpr qreal kArrowHalfWidth = 3;

} // namespace

RecentlySharedButton::RecentlySharedButton(const QString& title, bool dark, QGraphicsItem* parent)
    : LayerButton(QString(), dark, QSizeF(), parent)
    , m_dark(dark)
    , m_label(new TextLayer(this))
{
    const qreal width = widthForTitleWidth(QFontMetricsF(titleFont()).horizontalAdvance(title));
    setFrame(QRectF(0, 0, width, kHeight));
    m_label->setIgnoreHitTest(true);
    m_label->setFont(titleFont());
    m_label->setText(title);
    m_label->setColor(GridPictures::labelColor(dark));
    const qreal lineHeight = std::ceil(QFontMetricsF(titleFont()).height());
    m_label->setFrame(QRectF(-kLabelOffset, (kHeight - lineHeight) / 2, width, lineHeight));
}

qreal RecentlySharedButton::widthForTitleWidth(qreal titleWidth)
{
    // A title 70.2 wide gives 71 + 30 = 101. The floor is 2 * 11 + 1 = 23, which the padding alone
    // already exceeds with the present constants.
    return qMax(std::ceil(titleWidth) + kTitlePadding, 2 * kCapWidth + 1);
}

QFont RecentlySharedButton::titleFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(kTitlePixelSize);
    font.setWeight(QFont::Medium);
    font.setLetterSpacing(QFont::AbsoluteSpacing, kTitleKerning);
    return font;
}

void RecentlySharedButton::paintLayer(QPainter* painter)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The pen is centred on the outline, so half a point of inset keeps the one-point border
    // inside the bounding rectangle.
    const QRectF plate = boundingRect().adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor fill = m_dark ? QColor(255, 255, 255, 26) : QColor(0, 0, 0, 15);
    const QColor border = m_dark ? QColor(255, 255, 255, 46) : QColor(0, 0, 0, 36);
    painter->setPen(QPen(border, 1));
    painter->setBrush(fill);
    painter->drawRoundedRect(plate, kCapWidth, kCapWidth);

    // The tip is the arrow's lowest point, 12 in from the plate's right edge; both arms rise 3
    // from it.
    const QPointF tip(plate.right() - kCapWidth - 1, plate.center().y() + 2);
    QPainterPath arrow;
    arrow.moveTo(tip + QPointF(-kArrowHalfWidth, -kArrowHalfWidth));
    arrow.lineTo(tip);
    arrow.lineTo(tip + QPointF(kArrowHalfWidth, -kArrowHalfWidth));
    painter->setPen(QPen(GridPictures::labelColor(m_dark), 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // With the plate's brush still set, drawPath() would fill the open arrow as well.
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(arrow);
    painter->restore();
}
