#include "GridBackground.h"

#include "grid/content/GridPictures.h"
#include "grid/geometry/YUpSpace.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>

#include <cmath>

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

void GridBackground::setIsSecondaryGrid(bool secondary)
{
    m_isSecondaryGrid = secondary;
    placeParts();
}

void GridBackground::setGeometryInput(const BackgroundGeometry::Input& input)
{
    m_input = input;
    placeParts();
}

void GridBackground::sizeChanged()
{
    placeParts();
}

void GridBackground::placeParts()
{
    // The layer fills the window, also part way through a resize.
    BackgroundGeometry::Input input = m_input;
    input.layerSize = size();
    input.windowFrame.setHeight(size().height());
    input.isSecondaryGrid = m_isSecondaryGrid;
    BackgroundGeometry geometry = BackgroundGeometry::of(input);
    // Every opening places the grid anew, mostly where it was: the picture stays when nothing moved.
    if (geometry == m_geometry && size() == m_placedSize)
        return;
    m_geometry = std::move(geometry);
    m_placedSize = size();
    m_picture = QImage();
    update();
}

void GridBackground::decodePicturesAhead(bool dark)
{
    GridPictures::decodeAhead(GridPictures::ninePartNames(kPanelPictures) << kArrowPicture << kStripPicture, dark);
}

QVariant GridBackground::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // The picture is as large as the window: a closed grid holds none.
    if (change == ItemVisibleHasChanged && !value.toBool())
        dropPicture();
    return Layer::itemChange(change, value);
}

void GridBackground::paintLayer(QPainter* painter)
{
    if (m_geometry.panel.isEmpty())
        return;
    // Scaled (the first frames of the opening), the panel takes a fraction of its pixels and is drawn
    // as it is; the picture is made at full size, on whole pixels, where it shows exactly that drawing.
    // A grid taller than its window (the scene) shows only part of it: no picture larger than the
    // window is held.
    const QTransform shown = painter->deviceTransform();
    const QSizeF window = scene() ? scene()->sceneRect().size() : QSizeF();
    if (painter->worldTransform().type() > QTransform::TxTranslate || shown.dx() != std::round(shown.dx())
        || shown.dy() != std::round(shown.dy()) || size().width() > window.width()
        || size().height() > window.height()) {
        // Below the window's height the open grid shows nothing: the scaled frames show the open
        // window shrinking, its panel cut straight where the screen cuts it.
        paintPanel(painter, windowHeight());
        return;
    }
    const QPaintDevice* device = painter->device();
    const qreal ratio = device ? device->devicePixelRatioF() : 1.0;
    if (m_picture.isNull() || m_picture.devicePixelRatio() != ratio) {
        m_picture = QImage((size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        m_picture.setDevicePixelRatio(ratio);
        m_picture.fill(Qt::transparent);
        QPainter picture(&m_picture);
        picture.setRenderHints(painter->renderHints());
        paintPanel(&picture, size().height());
    }
    painter->drawImage(QPointF(0, 0), m_picture);
}

qreal GridBackground::windowHeight() const
{
    // The view follows the window step by step while it resizes; the scene's rectangle is already
    // the new size.
    const QList<QGraphicsView*> views = scene() ? scene()->views() : QList<QGraphicsView*>();
    return views.isEmpty() ? size().height() : views.constFirst()->viewport()->height();
}

void GridBackground::paintPanel(QPainter* painter, qreal shownHeight) const
{
    const qreal height = size().height();
    painter->save();
    // What overhangs the layer is the shadow the window has no room for.
    painter->setClipRect(QRectF(0, 0, size().width(), std::min(height, shownHeight)));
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
