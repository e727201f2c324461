/*
 * Paints one badge picture, chosen by the badge kind and placed by the icon size together with the
 * layer's own size. The square is worked out anew on each use, so no stored geometry can go stale.
 */
#include "BadgeLayer.h"

#include "grid/content/GridPictures.h"
#include "grid/geometry/YUpSpace.h"

#include <QPainter>

namespace {

QString pictureName(BadgeGeometry::Badge badge)
{
    switch (badge) {
    case BadgeGeometry::Badge::Plus:
        return QStringLiteral("plus");
    case BadgeGeometry::Badge::Rename:
        return QStringLiteral("rename");
    case BadgeGeometry::Badge::QuestionMark:
        return QStringLiteral("questionmark");
    case BadgeGeometry::Badge::Lock:
        return QStringLiteral("dropbar-locked");
    }
    // Reached only by a value outside the cases above, which then has an empty name.
    return {};
}

} // namespace

BadgeLayer::BadgeLayer(BadgeGeometry::Badge badge, int iconSize, bool dark, QGraphicsItem* parent)
    : Layer(parent)
    , m_badge(badge)
    , m_iconSize(iconSize)
    , m_dark(dark)
{
    setName(layerName(badge));
    setIgnoreHitTest(true);
}

void BadgeLayer::setIconSize(int iconSize)
{
    m_iconSize = iconSize;
    update();
}

QString BadgeLayer::layerName(BadgeGeometry::Badge badge)
{
    return pictureName(badge) + QStringLiteral("Badge");
}

QRectF BadgeLayer::pictureSquare() const
{
    // The layer's height is needed to turn the y-up square into Qt's y-down coordinates.
    return YUpSpace::toQtLocal(BadgeGeometry::pictureSquare(m_badge, m_iconSize, size()), size().height());
}

void BadgeLayer::prepareLayerPainting()
{
    // Same name, darkness and width as in paintLayer(); change both together.
    GridPictures::picture(pictureName(m_badge), m_dark, pictureSquare().width());
}

void BadgeLayer::paintLayer(QPainter* painter)
{
    const QRectF square = pictureSquare();
    painter->save();
    // Keeps a square that reaches past the layer from being painted outside it.
    painter->setClipRect(boundingRect());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(square, GridPictures::picture(pictureName(m_badge), m_dark, square.width()));
    painter->restore();
}
