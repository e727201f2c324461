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
    m_label->setFrame(
        QRectF(kLabelX, size().height() + kLabelGap, qMax(0.0, size().width() - 2 * kLabelX), kLabelHeight));
}

void GridDivider::paintLayer(QPainter* painter)
{
    if (m_hideLine)
        return;
    // A hairline that fades out towards both ends, like a groove in the panel.
    const QColor ink = m_dark ? QColor(255, 255, 255, 40) : QColor(0, 0, 0, 30);
    QLinearGradient gradient(0, 0, size().width(), 0);
    gradient.setColorAt(0, Qt::transparent);
    gradient.setColorAt(0.06, ink);
    gradient.setColorAt(0.94, ink);
    gradient.setColorAt(1, Qt::transparent);
    painter->fillRect(QRectF(0, size().height() - 1, size().width(), 1), gradient);
}
