/*
 * Implements the rectangle node that grid items are drawn with. Frame changes pass through
 * applyFrame(), either at once or step by step from the shared KeyedAnimator inside a
 * ReplacingScope, while m_targetFrame holds the destination. The darkening filters are a list that
 * updateEffect() folds into a single DarkenEffect. The offscreen state runs down the tree, from
 * setOffscreen() to child layers and from a new parent through itemChange().
 */
#include "Layer.h"

#include "grid/layers/DarkenEffect.h"
#include "grid/layers/KeyedAnimator.h"
#include "grid/layers/ReplacingScope.h"

#include <QGraphicsScene>
#include <QPainter>

#include <chrono>

namespace {

constexpr float kLockedAmount = 0.4f;
constexpr std::chrono::milliseconds kPopInDuration {250};
constexpr qreal kPopInStartScale = 0.1;

QRectF interpolated(const QRectF& from, const QRectF& to, qreal progress)
{
    const auto mix = [progress](qreal a, qreal b) {
        // From 20 to 100 at progress 0.25 gives 20 + 80 * 0.25 = 40.
        return a + (b - a) * progress;
    };
    return {mix(from.x(), to.x()), mix(from.y(), to.y()), mix(from.width(), to.width()),
            mix(from.height(), to.height())};
}

} // namespace

Layer::Layer(QGraphicsItem* parent)
    : QGraphicsObject(parent)
{
    // The base class took the parent before this layer could hear of it.
    followParentOffscreen();
}

void Layer::setOffscreen(bool offscreen)
{
    if (m_offscreen == offscreen)
        return;
    m_offscreen = offscreen;
    setFlag(ItemHasNoContents, offscreen);
    // A darkening renders the layer with its children into a picture at each frame, drawn or not.
    if (m_effect)
        m_effect->setEnabled(!offscreen);
    // The state passes from layer to layer only: a child that is not a Layer is skipped together
    // with what lies under it.
    for (QGraphicsItem* child : childItems()) {
        if (auto* layer = qobject_cast<Layer*>(child->toGraphicsObject()))
            layer->setOffscreen(offscreen);
    }
    if (!offscreen)
        update();
}

void Layer::preparePainting()
{
    if (m_offscreen)
        return;
    prepareLayerPainting();
    for (QGraphicsItem* child : childItems()) {
        auto* layer = qobject_cast<Layer*>(child->toGraphicsObject());
        // Visibility is asked relative to this layer: isVisible() would be false for every child
        // of a hidden layer, and nothing would be prepared before it is shown.
        if (layer && layer->isVisibleTo(this))
            layer->preparePainting();
    }
}

void Layer::followParentOffscreen()
{
    QGraphicsObject* parent = parentItem() ? parentItem()->toGraphicsObject() : nullptr;
    auto* layer = qobject_cast<Layer*>(parent);
    // Without a parent that is a Layer the result is false, so a layer taken out of an offscreen
    // tree draws again.
    setOffscreen(layer && layer->isOffscreen());
}

QVariant Layer::itemChange(GraphicsItemChange change, const QVariant& value)
{
    if (change == ItemParentHasChanged)
        followParentOffscreen();
    return QGraphicsObject::itemChange(change, value);
}

void Layer::setName(const QString& name)
{
    m_name = name;
    setObjectName(name);
}

Layer* Layer::childLayerNamed(const QString& name) const
{
    for (QGraphicsItem* child : childItems()) {
        auto* layer = qobject_cast<Layer*>(child->toGraphicsObject());
        if (!layer)
            continue;
        // The search goes depth first: a match deep inside the first child is returned before a
        // direct match on the second child.
        if (layer->name() == name)
            return layer;
        if (Layer* found = layer->childLayerNamed(name))
            return found;
    }
    return nullptr;
}

void Layer::stackUnderSiblings()
{
    if (!parentItem())
        return;
    // Qt returns children in stacking order, lowest first, so going before the first other child
    // is enough to go under them all. Z values still take precedence over this order.
    for (QGraphicsItem* sibling : parentItem()->childItems()) {
        if (sibling != this) {
            stackBefore(sibling);
            return;
        }
    }
}

QRectF Layer::frame() const
{
    return {pos(), m_size};
}

void Layer::setFrame(const QRectF& frame)
{
    if (!ReplacingScope::isActive()) {
        setFrameAtOnce(frame);
        return;
    }
    // Set before the slide begins, so targetFrame() gives the destination while frame() still
    // gives the place on the way.
    m_targetFrame = frame;
    KeyedAnimator& animator = KeyedAnimator::shared();
    // The frame as it stands now, perhaps in the middle of a slide: a new slide replaces the old
    // one under the same key and goes on from here without a jump.
    const QRectF from = this->frame();
    animator.start(this, QStringLiteral("frame"),
                   {ReplacingScope::duration(),
                    ReplacingScope::easing(),
                    [this, from, frame](qreal progress) { applyFrame(interpolated(from, frame, progress)); },
                    {}});
}

void Layer::setFrameAtOnce(const QRectF& frame)
{
    m_targetFrame = frame;
    // A slide left running would overwrite this frame at its next tick.
    KeyedAnimator::shared().stop(this, QStringLiteral("frame"));
    applyFrame(frame);
}

void Layer::applyFrame(const QRectF& frame)
{
    setPos(frame.topLeft());
    // A mere move ends here: the bounds, the scaling origin and whatever a subclass lays out by
    // size stay valid.
    if (frame.size() == m_size)
        return;
    // Must come before m_size changes, because the scene needs the old boundingRect() to update
    // its index and repaint the area left behind.
    prepareGeometryChange();
    m_size = frame.size();
    // The anchor is a share of the size, so the origin has to be computed anew: (0.5, 0.5) in a 40
    // by 20 layer is (20, 10).
    setTransformOriginPoint(m_anchorPoint.x() * m_size.width(), m_anchorPoint.y() * m_size.height());
    sizeChanged();
}

void Layer::setAnchorPoint(const QPointF& unitPoint)
{
    m_anchorPoint = unitPoint;
    setTransformOriginPoint(unitPoint.x() * m_size.width(), unitPoint.y() * m_size.height());
}

void Layer::setBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
    update();
}

void Layer::setCornerRadius(qreal radius)
{
    m_cornerRadius = radius;
    update();
}

Layer* Layer::layerAt(const QGraphicsScene* scene, const QPointF& scenePoint)
{
    // Descending order puts the topmost item first, so the first layer that passes the checks is
    // the answer.
    const QList<QGraphicsItem*> items = scene->items(scenePoint, Qt::IntersectsItemShape, Qt::DescendingOrder);
    for (QGraphicsItem* item : items) {
        auto* layer = qobject_cast<Layer*>(item->toGraphicsObject());
        if (!layer || !layer->isVisible() || layer->ignoresHitTest())
            continue;
        // The owner is a QPointer: once the owner is destroyed it reads as null and the layer
        // answers for itself.
        return layer->hitOwner() ? layer->hitOwner() : layer;
    }
    return nullptr;
}

void Layer::setHighlighted(bool highlighted, float amount)
{
    // The old filter goes even when highlighting again, so that a new amount replaces it and does
    // not multiply with it.
    m_filters.removeIf([](const Filter& filter) { return filter.name == kHighlightFilter; });
    if (highlighted)
        m_filters.append({kHighlightFilter, amount});
    updateEffect();
}

bool Layer::highlightFilterActive() const
{
    return filterNames().contains(kHighlightFilter);
}

void Layer::addLockedHighlight()
{
    // A second locked filter would multiply with the first and darken to 0.6 * 0.6 = 0.36 instead
    // of 0.6.
    if (hasLockedHighlight())
        return;
    m_filters.append({kLockedFilter, kLockedAmount});
    updateEffect();
}

void Layer::removeLockedHighlight()
{
    m_filters.removeIf([](const Filter& filter) { return filter.name == kLockedFilter; });
    updateEffect();
}

bool Layer::hasLockedHighlight() const
{
    return filterNames().contains(kLockedFilter);
}

QStringList Layer::filterNames() const
{
    QStringList names;
    for (const Filter& filter : m_filters)
        names.append(filter.name);
    return names;
}

void Layer::updateEffect()
{
    if (m_filters.isEmpty()) {
        if (m_effect)
            setGraphicsEffect(nullptr);
        // The item owns its effect and deletes it when another or none is set, so the pointer must
        // not be kept.
        m_effect = nullptr;
        return;
    }
    // Darkenings one after the other multiply.
    qreal factor = 1.0;
    // A highlight of 0.5 on a locked layer gives 0.5 * 0.6 = 0.3 of the original brightness.
    for (const Filter& filter : m_filters)
        factor *= 1.0 - filter.amount;
    if (!m_effect) {
        m_effect = new DarkenEffect;
        // setOffscreen() can switch only an effect that exists, so one made while the layer is
        // offscreen has to take over that state here.
        m_effect->setEnabled(!m_offscreen);
        setGraphicsEffect(m_effect);
    }
    m_effect->setFactor(factor);
}

void Layer::showWithAnimation()
{
    KeyedAnimator& animator = KeyedAnimator::shared();
    // The scale runs from 0.1 to 1 about the anchor point; at an eased progress of 0.5 it is 0.1 +
    // 0.9 * 0.5 = 0.55.
    animator.start(this, QStringLiteral("transform"),
                   {kPopInDuration,
                    KeyedAnimator::easeInEaseOut(),
                    [this](qreal progress) { setScale(kPopInStartScale + (1.0 - kPopInStartScale) * progress); },
                    {}});
    // Read before the animation starts, since start() applies progress 0 at once and sets the
    // opacity to 0. A layer at 0.8 fades in to 0.8, not to 1.
    const qreal targetOpacity = opacity();
    animator.start(this, QStringLiteral("animateOpacity"),
                   {kPopInDuration,
                    KeyedAnimator::easeInEaseOut(),
                    [this, targetOpacity](qreal progress) { setOpacity(targetOpacity * progress); },
                    {}});
}

QRectF Layer::boundingRect() const
{
    return {{0, 0}, m_size};
}

void Layer::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (m_backgroundColor.alpha() > 0) {
        // The saved state keeps the pen, brush and render hint of the background out of
        // paintLayer(), which draws on top of it.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(m_backgroundColor);
        painter->drawRoundedRect(boundingRect(), m_cornerRadius, m_cornerRadius);
        painter->restore();
    }
    paintLayer(painter);
}

void Layer::paintLayer(QPainter*) { }
