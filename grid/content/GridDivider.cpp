/*
 * Draws the line that heads a section and owns the text layer that names it. The constructor sets
 * the label's font, colour and text once; its frame follows in sizeChanged(). Hiding the line
 * leaves the label showing.
 */
#include "GridDivider.h"

#include "grid/content/GridPictures.h"
#include "grid/layers/TextLayer.h"

#include <QFontDatabase>
#include <QPainter>

namespace {

// The desktop's small control text, in pixels.
constexpr int kLabelPixelSize = 10;
constexpr qreal kLabelKerning = -0.1;
// The name starts over the first column of icons, which begins 20 points into the divider.
constexpr qreal kLabelX = 20;
constexpr qreal kLabelGap = 5;
constexpr qreal kLabelHeight = 14;
// The line is drawn along the divider's bottom edge.
constexpr qreal kLineHeight = 2;
const QString kLinePicture = QStringLiteral("divider");

} // namespace

GridDivider::GridDivider(const QString& name, bool dark, QGraphicsItem* parent)
    : Layer(parent)
    , m_dark(dark)
    , m_label(new TextLayer(this))
{
    setName(name);
    setIgnoreHitTest(true);
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(kLabelPixelSize);
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, kLabelKerning);
    m_label->setFont(font);
    m_label->setColor(GridPictures::labelColor(dark));
    m_label->setAlignment(Qt::AlignLeft);
    m_label->setText(name.toUpper());
    m_label->setIgnoreHitTest(true);
}

void GridDivider::setHideLine(bool hide)
{
    m_hideLine = hide;
    update();
}

void GridDivider::sizeChanged()
{
    // The label hangs below the divider's bottom edge, outside this layer's own bounds. A divider
    // 200 wide gives it 200 - 40 = 160; qMax keeps one narrower than 40 from asking for a negative
    // width.
    m_label->setFrame(
        QRectF(kLabelX, size().height() + kLabelGap, qMax(0.0, size().width() - 2 * kLabelX), kLabelHeight));
}

void GridDivider::prepareLayerPainting()
{
    // Fetches the picture under the same name and appearance that paintLayer() draws with; a
    // hidden line needs none.
    if (!m_hideLine)
        GridPictures::naturalPicture(kLinePicture, m_dark);
}

void GridDivider::paintLayer(QPainter* painter)
{
    if (m_hideLine)
        return;
    GridPictures::drawThreePart(painter, QRectF(0, size().height() - kLineHeight, size().width(), kLineHeight),
                                kLinePicture, m_dark);
}
