#include "GridBackground.h"

#include "grid/geometry/YUpSpace.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// The panel's rectangle includes a margin for a shadow; the visible panel lies inside it.
constexpr qreal kShadowMargin = 10;
constexpr qreal kCornerRadius = 12;
constexpr qreal kArrowHalfWidth = 13;
constexpr qreal kArrowTipGap = 3;

} // namespace

GridBackground::GridBackground(bool dark, QGraphicsItem* parent)
    : Layer(parent)
    , m_dark(dark)
{
    setIgnoreHitTest(true);
}

void GridBackground::setGeometry(const BackgroundGeometry& geometry)
{
    m_geometry = geometry;
    update();
}

QPainterPath GridBackground::panelPath() const
{
    const qreal height = size().height();
    const QRectF panel = YUpSpace::toQtLocal(m_geometry.panel, height)
                             .adjusted(kShadowMargin, kShadowMargin, -kShadowMargin, -kShadowMargin);
    QPainterPath path;
    path.addRoundedRect(panel, kCornerRadius, kCornerRadius);
    if (!m_geometry.arrow)
        return path;
    const QRectF arrow = YUpSpace::toQtLocal(*m_geometry.arrow, height);
    const qreal centre = arrow.center().x();
    QPainterPath triangle;
    if (m_geometry.arrowPointsDown) {
        const qreal base = panel.bottom() - 1;
        triangle.moveTo(centre - kArrowHalfWidth, base);
        triangle.quadTo(centre - 3, arrow.bottom() - kArrowTipGap - 2, centre, arrow.bottom() - kArrowTipGap);
        triangle.quadTo(centre + 3, arrow.bottom() - kArrowTipGap - 2, centre + kArrowHalfWidth, base);
    } else {
        const qreal base = panel.top() + 1;
        triangle.moveTo(centre - kArrowHalfWidth, base);
        triangle.quadTo(centre - 3, arrow.top() + kArrowTipGap + 2, centre, arrow.top() + kArrowTipGap);
        triangle.quadTo(centre + 3, arrow.top() + kArrowTipGap + 2, centre + kArrowHalfWidth, base);
    }
    triangle.closeSubpath();
    return path.united(triangle);
}

void GridBackground::paintLayer(QPainter* painter)
{
    if (m_geometry.panel.isEmpty())
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = panelPath();
    // A soft shadow in a few widening rings, kept inside the layer's shadow margin.
    for (int ring = 1; ring <= 4; ++ring) {
        QPen shadow(QColor(0, 0, 0, m_dark ? 22 - 4 * ring : 14 - 3 * ring), ring * 2.0);
        painter->strokePath(path, shadow);
    }
    // Translucent enough to let the desktop show through faintly.
    painter->fillPath(path, m_dark ? QColor(40, 40, 44, 222) : QColor(248, 248, 250, 212));
    painter->strokePath(path, QPen(m_dark ? QColor(255, 255, 255, 38) : QColor(0, 0, 0, 40), 1));

    // The strip under the toolbar: a faint shade that ends in a hairline, separating the buttons
    // from the icons.
    const QRectF strip = YUpSpace::toQtLocal(m_geometry.toolbarStrip, size().height());
    const qreal lineY = strip.bottom() - 1;
    QLinearGradient line(strip.left(), 0, strip.right(), 0);
    const QColor ink = m_dark ? QColor(255, 255, 255, 30) : QColor(0, 0, 0, 22);
    line.setColorAt(0, Qt::transparent);
    line.setColorAt(0.05, ink);
    line.setColorAt(0.95, ink);
    line.setColorAt(1, Qt::transparent);
    painter->fillRect(QRectF(strip.left(), lineY, strip.width(), 1), line);
    painter->restore();
}
