/*
 * Walks a scene's layers depth first into one flat JSON array: a top-level layer is followed by
 * its child layers, and the parent's name in each entry tells where it hangs in the tree. Nothing
 * in the scene is changed.
 */
#include "GridSceneDump.h"

#include "grid/layers/Layer.h"

#include <QGraphicsScene>
#include <QJsonObject>

namespace {

void dumpLayer(const Layer& layer, QJsonArray& out)
{
    const auto* parent = qgraphicsitem_cast<const QGraphicsItem*>(layer.parentItem());
    const auto* parentLayer = parent ? dynamic_cast<const Layer*>(parent) : nullptr;
    const QRectF frame = layer.frame();
    out.append(QJsonObject {
        {QStringLiteral("name"), layer.name()},
        {QStringLiteral("class"), QString::fromLatin1(layer.metaObject()->className())},
        {QStringLiteral("parent"), parentLayer ? parentLayer->name() : QString()},
        {QStringLiteral("frame"), QJsonArray {frame.x(), frame.y(), frame.width(), frame.height()}},
        {QStringLiteral("visible"), layer.isVisible()},
        {QStringLiteral("opacity"), layer.opacity()},
    });
    for (const QGraphicsItem* child : layer.childItems()) {
        if (const auto* childLayer = dynamic_cast<const Layer*>(child))
            dumpLayer(*childLayer, out);
    }
}

} // namespace

QJsonArray GridSceneDump::dump(const QGraphicsScene& scene)
{
    QJsonArray out;
    for (const QGraphicsItem* item : scene.items(Qt::AscendingOrder)) {
        const auto* layer = dynamic_cast<const Layer*>(item);
        // The scene lists nested items too, so only a layer without a parent starts a walk; a
        // child would otherwise appear once through its parent and again by itself.
        if (layer && !item->parentItem())
            dumpLayer(*layer, out);
    }
    return out;
}
