/*
 * Manages what is drawn around one grid icon: its name, badges, delete button and key label. The
 * name and the delete button are made when first needed and then kept, while badges and key labels
 * come and go. Frames are worked out from this layer's size, mostly in a space whose y axis points
 * up, and turned into Qt coordinates at the end. sizeChanged places everything present again, so
 * code that changes what a frame depends on calls it afterwards.
 */
#include "UtilitiesLayer.h"

#include "grid/content/BadgeLayer.h"
#include "grid/content/GridPictures.h"
#include "grid/content/LayerButton.h"
#include "grid/content/ServicesKeyLabel.h"
#include "grid/dropbar/DropbarStore.h"
#include "grid/geometry/GridItemFrames.h"
#include "grid/geometry/YUpSpace.h"
#include "grid/layers/KeyedAnimator.h"
#include "grid/layers/TextLayer.h"

#include <QFontDatabase>
#include <QFontMetricsF>

namespace {

using BadgeGeometry::Badge;

const QString kFadeKey = QStringLiteral("keyLabelFade");
const QString kCopyFilesType = QStringLiteral("Copy Files");
constexpr qreal kDisabledBadgeOpacityDark = 0.3;
constexpr qreal kDisabledBadgeOpacityLight = 0.6;
constexpr qreal kBadgeHighlightAmount = 0.25f;
constexpr qreal kDeleteButtonSide = 22;
// Labels are a little smaller than the desktop's 13-pixel control text; sizes in pixels, so that a
// name wraps at the same width on every screen resolution.
constexpr int kLabelPixelSize = 12;

bool isStack(const GridAction& action)
{
    return action.type() == GridAction::kDropBarFilesType || action.type() == GridAction::kDropBarTextType;
}

} // namespace

UtilitiesLayer::UtilitiesLayer(GridActionPtr gridAction,
                               Layer* iconLayer,
                               int iconSize,
                               bool dark,
                               const DropbarStore* stacks,
                               QGraphicsItem* parent)
    : Layer(parent)
    , m_gridAction(std::move(gridAction))
    , m_iconLayer(iconLayer)
    , m_iconSize(iconSize)
    , m_dark(dark)
    , m_stacks(stacks)
{
    // The parameter has been moved from by now, so the member is the one to read.
    setName(QStringLiteral("Utilities %1").arg(m_gridAction->aId()));
    setHitOwner(iconLayer);
    setZValue(1);
}

void UtilitiesLayer::setIconSize(int iconSize)
{
    if (iconSize == m_iconSize)
        return;
    m_iconSize = iconSize;
    for (BadgeLayer* badge : std::as_const(m_badges))
        badge->setIconSize(iconSize);
    // The layer's own size is unchanged, but the key label's box depends on the icon size and has
    // to be worked out again.
    sizeChanged();
}

void UtilitiesLayer::addLabel(const QString& text)
{
    // Only notes the text; labelLayer makes the layer, so an icon whose name is never asked for
    // costs no text layout.
    m_hasLabel = true;
    m_labelText = text;
}

QFont UtilitiesLayer::labelFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(kLabelPixelSize);
    font.setWeight(QFont::Medium);
    return font;
}

void UtilitiesLayer::loadLabelFont()
{
    // Measuring a letter makes Qt load the font now instead of when the first name is laid out.
    QFontMetricsF(labelFont()).horizontalAdvance(QLatin1Char('x'));
}

TextLayer* UtilitiesLayer::labelLayer()
{
    // Gives the layer made earlier, or null when addLabel was never called.
    if (m_label || !m_hasLabel)
        return m_label;
    m_label = new TextLayer(this);
    m_label->stackUnderSiblings();
    m_label->setName(kLabelName);
    m_label->setHitOwner(m_iconLayer);
    m_label->setWraps(true);
    m_label->setFont(labelFont());
    m_label->setColor(GridPictures::labelColor(m_dark));
    m_label->setPlateColor(labelPlateColor());
    m_label->setText(m_labelText);
    m_label->setFrameAtOnce(labelFrame());
    return m_label;
}

QRectF UtilitiesLayer::labelFrame() const
{
    // The frame is computed within bounds that start at zero, then flipped using the height, as
    // Qt's y axis points down.
    return YUpSpace::toQtLocal(GridItemFrames::labelFrame(QRectF(QPointF(0, 0), size())), size().height());
}

QColor UtilitiesLayer::labelPlateColor() const
{
    // A text stack's cards reach down behind its name. The drag picture's plate is opaque: nothing
    // the picture passes over shows through it.
    if (m_gridAction->type() == GridAction::kDropBarTextType)
        return GridPictures::labelPlateColor(m_dark);
    if (!m_isRenderingDragImage)
        return Qt::transparent;
    QColor plate = GridPictures::labelPlateColor(m_dark);
    plate.setAlpha(255);
    return plate;
}

void UtilitiesLayer::addPlusIcon()
{
    addBadge(Badge::Plus);
}

void UtilitiesLayer::addRenameIcon()
{
    addBadge(Badge::Rename);
}

void UtilitiesLayer::setDeleteButtonShown(bool shown)
{
    // Made at the first showing, and only if there is an action for it to run. Later calls just
    // hide or show the same button, and hiding one that was never made does nothing.
    if (shown && !m_deleteButton && m_deleteAction)
        addDeleteButton();
    if (m_deleteButton)
        m_deleteButton->setHidden(!shown);
}

void UtilitiesLayer::addDeleteButton()
{
    m_deleteButton
        = new LayerButton(QStringLiteral("delete"), m_dark, QSizeF(kDeleteButtonSide, kDeleteButtonSide), this);
    m_deleteButton->setName(kDeleteButtonName);
    m_deleteButton->setZValue(1);
    m_deleteButton->setUnhighlightsOnMouseUp(true);
    m_deleteButton->setAction(m_deleteAction);
    placeDeleteButton();
}

void UtilitiesLayer::setIsRenderingDragImage(bool rendering)
{
    m_isRenderingDragImage = rendering;
    // A name already made has to change its plate here; one made later picks the right plate in
    // labelLayer.
    if (m_label)
        m_label->setPlateColor(labelPlateColor());
}

bool UtilitiesLayer::shouldDrawLockIcon() const
{
    // The picture under a drag never shows the lock, and without a store no stack counts as
    // locked.
    return isStack(*m_gridAction) && !m_isRenderingDragImage && m_stacks
        && m_stacks->isDropbarLockedWithaId(m_gridAction->aId());
}

void UtilitiesLayer::toggleRequiredUtilitiesLayers()
{
    // Acts only where what is wanted differs from what is there, so repeated calls neither double
    // a badge nor rebuild one.
    const auto toggle = [this](Badge kind, bool wanted) {
        BadgeLayer* present = badge(kind);
        if (wanted && !present) {
            addBadge(kind);
        } else if (!wanted && present) {
            // Taken off the list before it is deleted, so the loops over the badges never meet a
            // dead pointer.
            m_badges.removeOne(present);
            delete present;
        }
    };
    toggle(Badge::QuestionMark, m_shouldShowQuestionMark);
    toggle(Badge::Lock, shouldDrawLockIcon());
}

BadgeLayer* UtilitiesLayer::badge(Badge kind) const
{
    for (BadgeLayer* badge : m_badges) {
        if (badge->badge() == kind)
            return badge;
    }
    return nullptr;
}

void UtilitiesLayer::setDisabled(bool disabled)
{
    // Remembered so that addBadge can apply it to badges made later.
    m_disabled = disabled;
    const qreal dimmed = m_dark ? kDisabledBadgeOpacityDark : kDisabledBadgeOpacityLight;
    for (BadgeLayer* badge : std::as_const(m_badges)) {
        // Dimming is for the plus and rename badges; the question mark and the lock keep their
        // full opacity.
        if (badge->badge() == Badge::Plus || badge->badge() == Badge::Rename)
            badge->setOpacity(disabled ? dimmed : 1.0);
    }
}

void UtilitiesLayer::setBadgesHighlighted(bool highlighted)
{
    for (BadgeLayer* badge : std::as_const(m_badges)) {
        if (badge->badge() != Badge::QuestionMark)
            badge->setHighlighted(highlighted, kBadgeHighlightAmount);
    }
}

void UtilitiesLayer::addServicesKeyLabel(int position)
{
    // An icon showing a question mark gets no key label, nor does one without a key.
    if (m_gridAction->servicesKey().isEmpty() || m_shouldShowQuestionMark)
        return;
    const qint64 id = m_gridAction->aId();
    m_specialKeyLabel = id == GridAction::kDropBarId || id == GridAction::kAddToGridId;
    m_keyLabelPosition = position;
    // The old label goes at once, so two never overlap. The position and the special flag are
    // already set, because sizeChanged reads them to place the new label.
    removeServicesKeyLabel(false);
    m_servicesKeyLabel = new ServicesKeyLabel(this);
    sizeChanged();
}

void UtilitiesLayer::removeServicesKeyLabel(bool fade)
{
    ServicesKeyLabel* label = m_servicesKeyLabel;
    if (!label)
        return;
    // Forgotten before the fade starts, so that layout leaves the fading label alone and a new one
    // can be added meanwhile.
    m_servicesKeyLabel = nullptr;
    if (!fade) {
        delete label;
        return;
    }
    const qreal start = label->opacity();
    // Fades from the present opacity, not from 1: a label at 0.8 is at 0.4 when the eased progress
    // is one half. The callbacks hold the label itself, since the member no longer points to it.
    KeyedAnimator::shared().start(label, kFadeKey,
                                  {kKeyLabelFadeDuration, KeyedAnimator::easeInEaseOut(),
                                   [label, start](qreal progress) { label->setOpacity(start * (1 - progress)); },
                                   [label] {
                                       // Deleted from the event loop, as the animator is still
                                       // inside a callback for this label.
                                       label->deleteLater();
                                   }});
}

void UtilitiesLayer::sizeChanged()
{
    const qreal height = size().height();
    if (m_label)
        m_label->setFrame(labelFrame());
    for (BadgeLayer* badge : std::as_const(m_badges))
        placeBadge(badge);
    if (m_deleteButton)
        placeDeleteButton();
    if (m_servicesKeyLabel) {
        const QSizeF box = BadgeGeometry::keyLabelSize(m_iconSize, m_specialKeyLabel);
        const QRectF frame = BadgeGeometry::keyLabelFrame(m_keyLabelPosition, m_specialKeyLabel, size(), box);
        // displayLabel sets both the frame and the text, and fits the font to the box, so a change
        // of size also gives the key its new font size.
        m_servicesKeyLabel->displayLabel(ServicesKeyLabel::displayText(m_gridAction->servicesKey()),
                                         YUpSpace::toQtLocal(frame, height));
    }
}

BadgeLayer* UtilitiesLayer::addBadge(Badge kind)
{
    auto* badge = new BadgeLayer(kind, m_iconSize, m_dark, this);
    m_badges.append(badge);
    placeBadge(badge);
    // Run again over all badges so that one added to a disabled icon is dimmed from the start.
    setDisabled(m_disabled);
    return badge;
}

void UtilitiesLayer::placeBadge(BadgeLayer* badge)
{
    // The badge's kind decides its place, so the same call serves a new badge and a resized layer.
    badge->setFrame(YUpSpace::toQtLocal(BadgeGeometry::badgeLayerFrame(badge->badge(), size()), size().height()));
}

void UtilitiesLayer::placeDeleteButton()
{
    // Over the icon's top-left corner, reaching 5 points past its left edge.
    m_deleteButton->setFrame(QRectF(QPointF(-5, 0), m_deleteButton->pictureSize()));
}
