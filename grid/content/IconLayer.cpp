#include "IconLayer.h"

#include "engine/timing/DelayScheduler.h"
#include "grid/content/IconJiggle.h"
#include "grid/content/PoofLayer.h"
#include "grid/content/ShownIconQueue.h"
#include "grid/content/UtilitiesLayer.h"
#include "grid/controller/MainGrid.h"
#include "grid/geometry/GridItemFrames.h"
#include "grid/geometry/YUpSpace.h"
#include "grid/layers/TextTruncation.h"
#include "platform/os/UserDefaults.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QPointer>
#include <QRandomGenerator>

#include <cmath>

using namespace std::chrono_literals;

namespace {

constexpr std::chrono::milliseconds kJiggleSwing = IconJiggle::kSwingDuration;
constexpr qreal kJiggleDegrees = 1.5;
constexpr qreal kHighlightAmount = 0.4f;
constexpr qreal kDisabledOpacityDark = 0.3;
constexpr qreal kDisabledOpacityLight = 0.6;
constexpr qreal kMissingSourceOpacity = 0.2;
constexpr int kLabelExtraWidth = 9;
constexpr qreal kLockedTint = 0.7;
constexpr qreal kTint = 0.5;
constexpr qreal kStackHighlightDarkAlpha = 0.8;
constexpr qreal kStackHighlightLightAlpha = 0.1;
// The drag image is larger than the icon so its label fits under it: the icon stands 7 points in
// from the left edge and at the top, the label's 30 points below it.
constexpr QPointF kDragImageOrigin {7, 0};
constexpr QSizeF kDragImageExtra {15, 30};
constexpr qreal kIconMarginFraction = 0.09;
// The puff rises from a little below the icon's middle.
constexpr QPointF kPoofOffset {0, 2};
// The icon on its way out, of either grid: no other removal starts while it lives. The rebuild that
// follows its removal deletes it with the rest of its grid.
QPointer<IconLayer> s_leaving;

// Neighbouring icons wobble in opposite phase.
int s_jiggleCounter = 0;

void renderTree(QPainter* painter, QGraphicsItem* item)
{
    if (!item->isVisible())
        return;
    painter->save();
    painter->translate(item->pos());
    painter->setOpacity(painter->opacity() * item->opacity());
    item->paint(painter, nullptr, nullptr);
    QList<QGraphicsItem*> children = item->childItems();
    std::stable_sort(children.begin(), children.end(),
                     [](QGraphicsItem* a, QGraphicsItem* b) { return a->zValue() < b->zValue(); });
    for (QGraphicsItem* child : std::as_const(children))
        renderTree(painter, child);
    painter->restore();
}

} // namespace

IconLayer::IconLayer(GridActionPtr gridAction, bool dark, QGraphicsItem* parent)
    : Layer(parent)
    , m_gridAction(std::move(gridAction))
    , m_dark(dark)
{
    setName(QString::number(m_gridAction->aId()));
}

bool IconLayer::isStack() const
{
    return m_gridAction->aId() != GridAction::kDropBarId
        && (m_gridAction->type() == GridAction::kDropBarFilesType
            || m_gridAction->type() == GridAction::kDropBarTextType);
}

bool IconLayer::isDropbarOrSpecialItem() const
{
    const qint64 id = m_gridAction->aId();
    return id == GridAction::kAddToGridId || id == GridAction::kDropBarId || isStack();
}

DropBarTextLayer* IconLayer::dropBarTextLayer()
{
    if (m_dropBarTextLayer || !isStack() || m_gridAction->type() != GridAction::kDropBarTextType)
        return m_dropBarTextLayer;
    m_dropBarTextLayer = new DropBarTextLayer(this);
    m_dropBarTextLayer->stackUnderSiblings();
    m_dropBarTextLayer->setHitOwner(this);
    m_dropBarTextLayer->setGridAction(m_gridAction);
    if (m_utilitiesLayer)
        m_dropBarTextLayer->setIconSize(m_utilitiesLayer->iconSize());
    // Where the icon is going, in its own y-up space, as the layout places them.
    const QSizeF icon = targetFrame().size();
    m_dropBarTextLayer->setFrameAtOnce(
        YUpSpace::toQtLocal(GridItemFrames::dropBarTextFrame(QRectF(QPointF(0, 0), icon)), icon.height()));
    return m_dropBarTextLayer;
}

void IconLayer::makeShownParts()
{
    if (m_utilitiesLayer)
        m_utilitiesLayer->labelLayer();
    dropBarTextLayer();
}

void IconLayer::setDeletable()
{
    m_utilitiesLayer->setDeleteAction([this] { remove(); });
}

void IconLayer::setRowEdges(bool startsRow, bool endsRow)
{
    m_startsRow = startsRow;
    m_endsRow = endsRow;
}

HighlightLayer* IconLayer::highlightLayer()
{
    if (m_highlightLayer || !isStack() || !parentItem())
        return m_highlightLayer;
    m_highlightLayer = new HighlightLayer(parentItem());
    // A sibling: it draws where the icon draws.
    m_highlightLayer->setOffscreen(isOffscreen());
    const int grey = int(0.1 * 255);
    m_highlightLayer->setBackgroundColor(
        QColor(grey, grey, grey, int(255 * (m_dark ? kStackHighlightDarkAlpha : kStackHighlightLightAlpha))));
    placeHighlightLayer();
    return m_highlightLayer;
}

void IconLayer::placeHighlightLayer()
{
    if (!m_highlightLayer)
        return;
    // The plate's frame in the icon's own y-up space, then where the icon is going.
    const QRectF icon = targetFrame();
    const QRectF plate = GridItemFrames::highlightFrame(QRectF(QPointF(0, 0), icon.size()));
    m_highlightLayer->setFrame(YUpSpace::toQtLocal(plate, icon.height()).translated(icon.topLeft()));
}

void IconLayer::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    if (m_utilitiesLayer)
        m_utilitiesLayer->setBadgesHighlighted(highlighted);
    Layer::setHighlighted(highlighted, kHighlightAmount);
}

void IconLayer::setDisabled(bool disabled)
{
    m_disabled = disabled;
    if (!disabled)
        setOpacity(1.0);
    else if (m_shouldShowQuestionMark)
        setOpacity(kMissingSourceOpacity);
    else
        setOpacity(m_dark ? kDisabledOpacityDark : kDisabledOpacityLight);
    if (m_utilitiesLayer)
        m_utilitiesLayer->setDisabled(disabled);
}

void IconLayer::setShouldShowQuestionMark(bool show)
{
    m_shouldShowQuestionMark = show;
    if (m_utilitiesLayer)
        m_utilitiesLayer->setShouldShowQuestionMark(show);
    setDisabled(m_disabled);
}

void IconLayer::startJiggle(bool jiggleDisabled)
{
    if (m_utilitiesLayer)
        m_utilitiesLayer->setDeleteButtonShown(true);
    if (isDropbarOrSpecialItem())
        return;
    m_jiggling = true;
    auto* random = QRandomGenerator::global();
    IconJiggle::Motion motion;
    motion.amplitude = (1 + 0.1 * (random->generateDouble() - 0.5)) * kJiggleDegrees;
    motion.rotationOffset = std::chrono::milliseconds(qint64(random->generateDouble() * kJiggleSwing.count()));
    motion.shakeForward = s_jiggleCounter++ % 2 == 0;
    if (!jiggleDisabled)
        IconJiggle::start(this, {m_utilitiesLayer.data()}, motion);
}

void IconLayer::stopJiggle()
{
    m_jiggling = false;
    IconJiggle::stop(this, {m_utilitiesLayer.data()});
    if (m_utilitiesLayer)
        m_utilitiesLayer->setDeleteButtonShown(false);
}

void IconLayer::remove()
{
    if (s_leaving)
        return;
    s_leaving = this;
    setHidden(true);
    if (m_utilitiesLayer)
        m_utilitiesLayer->setHidden(true);
    DelayScheduler::shared().schedule(0ms, this, [this] { removePoof(); });
}

void IconLayer::removePoof()
{
    // Rebuilt in the meantime: this layer left its grid and deletes nothing.
    if (!scene() || !parentItem()) {
        setHidden(false);
        s_leaving.clear();
        return;
    }
    MainGrid::shared().setActionMenusDisabled(true);
    // Where the icon stands, whatever its wobble.
    const QRectF bounds = parentItem()->mapRectToScene(frame());
    PoofLayer::show(scene(), bounds.center() + kPoofOffset, bounds.size());
    DelayScheduler::shared().schedule(kRemovalDelay, this, [action = m_gridAction] { action->remove(); });
}

bool IconLayer::multiLineLabel() const
{
    if (!m_utilitiesLayer || m_utilitiesLayer->labelText().isEmpty())
        return false;
    const qint64 iconSize = UserDefaults::standardUserDefaults().integerForKey(MainGrid::kGridIconSizeKey);
    const QString& text = m_utilitiesLayer->labelText();
    const QFont font = UtilitiesLayer::labelFont();
    const qreal width = qreal(iconSize + kLabelExtraWidth);
    // Every layout asks it of the last rows, and every opening lays the grid out.
    if (!m_labelLines || m_labelLines->text != text || m_labelLines->font != font || m_labelLines->width != width)
        m_labelLines = LabelLines {text, font, width, TextTruncation::lines(text, font, width, true).size() > 1};
    return m_labelLines->multiLine;
}

QImage IconLayer::dragImageWithHighlight(bool, bool tint)
{
    const bool wasHighlighted = m_highlighted;
    setHighlighted(true);
    const qreal scale = 2;
    DropBarTextLayer* cards = dropBarTextLayer();
    const QSizeF pictured = cards ? cards->size() : size();
    QImage image((pictured + kDragImageExtra).toSize() * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(kDragImageOrigin);
    paint(&painter, nullptr, nullptr);
    const bool locked = m_utilitiesLayer && m_utilitiesLayer->shouldDrawLockIcon();
    if (tint) {
        painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        painter.fillRect(boundingRect(), QColor(0, 0, 0, int(255 * (locked ? kLockedTint : kTint))));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    // The cards as the grid shows them: under the badges, outside the tint.
    if (cards)
        renderTree(&painter, cards);
    if (m_utilitiesLayer) {
        // The name as the grid shows it, of an icon the window does not show too.
        m_utilitiesLayer->labelLayer();
        m_utilitiesLayer->setIsRenderingDragImage(true);
        m_utilitiesLayer->toggleRequiredUtilitiesLayers();
        // The badges layer lies exactly over the icon: draw it at the icon's origin.
        painter.translate(-m_utilitiesLayer->pos());
        renderTree(&painter, m_utilitiesLayer);
        m_utilitiesLayer->setIsRenderingDragImage(false);
        m_utilitiesLayer->toggleRequiredUtilitiesLayers();
    }
    painter.end();
    setHighlighted(wasHighlighted);
    return image;
}

void IconLayer::paintLayer(QPainter* painter)
{
    if (m_gridAction->type() == GridAction::kDropBarTextType)
        return;
    // The picture leaves a margin at the sides and the bottom, where the label's box reaches up
    // over the icon.
    const qreal margin = size().width() * kIconMarginFraction;
    const QRectF picture(margin, 0, size().width() - 2 * margin, size().height() - 2 * margin);
    const QPaintDevice* device = painter->device();
    const int side = qRound(picture.width() * (device ? device->devicePixelRatioF() : 1.0));
    // On screen a picture still to be made may come a turn later; drawn into an image (a drag
    // picture, a rendering of the scene) the icon is complete.
    const QImage icon = device && device->devType() == QInternal::Widget
        ? ShownIconQueue::shared().picture(this, m_gridAction, side)
        : m_gridAction->shownIcon(side);
    if (icon.isNull())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(picture, icon);
}
