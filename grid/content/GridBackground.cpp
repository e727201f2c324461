#include "GridBackground.h"

#include "grid/content/GridPictures.h"
#include "grid/geometry/YUpSpace.h"

#include <QPainter>

namespace {

const QString kPanelPictures = QStringLiteral("grid");
const QString kArrowPicture = QStringLiteral("grid-top-arrow");
const QString kStripPicture = QStringLiteral("grid-tm-shadow");
const QString kPinnedStripPicture = QStringLiteral("grid-tm-pinned");

} // namespace

GridBackground::GridBackground(bool dark, QGraphicsItem* parent)
    : Layer(parent)
    , m_dark(dark)
{
    setIgnoreHitTest(true);
}

void GridBackground::setGeometryInput(const BackgroundGeometry::Input& input)
{
    m_input = input;
    sizeChanged();
}

void GridBackground::sizeChanged()
{
    // The layer fills the window, also part way through a resize.
    BackgroundGeometry::Input input = m_input;
    input.layerSize = size();
    input.windowFrame.setHeight(size().height());
    input.isSecondaryGrid = m_isSecondaryGrid;
    m_geometry = BackgroundGeometry::of(input);
    update();
}

void GridBackground::paintLayer(QPainter* painter)
{
    if (m_geometry.panel.isEmpty())
        return;
    const qreal height = size().height();
    painter->save();
    // What overhangs the layer is the shadow the window has no room for.
    painter->setClipRect(boundingRect());
    GridPictures::drawNinePart(painter, YUpSpace::toQtLocal(m_geometry.panel, height), kPanelPictures, m_dark);

    if (m_geometry.arrow) {
        // The arrow's picture holds the panel's edge as well, so it replaces what lies under it rather
        // than darkening the panel's shadow twice.
        const QRectF arrow = YUpSpace::toQtLocal(*m_geometry.arrow, height);
        painter->save();
        painter->setCompositionMode(QPainter::CompositionMode_Source);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        if (m_geometry.arrowPointsDown) {
            painter->translate(0, arrow.top() + arrow.bottom());
            painter->scale(1, -1);
        }
        painter->drawImage(arrow, GridPictures::naturalPicture(kArrowPicture, m_dark));
        painter->restore();
    }

    const QRectF strip = YUpSpace::toQtLocal(m_geometry.toolbarStrip, height);
    painter->setCompositionMode(QPainter::CompositionMode_Clear);
    painter->fillRect(strip, Qt::transparent);
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    GridPictures::drawThreePart(painter, strip, m_isSecondaryGrid ? kPinnedStripPicture : kStripPicture, m_dark);
    painter->restore();
}
