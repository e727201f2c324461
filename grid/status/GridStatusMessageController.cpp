/*
 * Keeps the text and the showing flag of two status lines apart from the labels that draw them, so
 * a message outlives its label and is shown again on the next one. Showing either line first hides
 * the other, then fills the label, records the message and updates the toolbar. The grid line is
 * then unrolled by a keyed animation, while the Drop Bar line appears at full height after a check
 * that its text fits.
 */
#include "GridStatusMessageController.h"

#include "grid/content/GridLayout.h"
#include "grid/controller/GridAppearance.h"
#include "grid/controller/GridSurface.h"
#include "grid/layers/KeyedAnimator.h"
#include "grid/menus/SuperlayerPlacement.h"
#include "grid/status/StatusMessageLayer.h"

#include <QFontDatabase>
#include <QFontMetricsF>

#include <cmath>

namespace {

// The lines stand over their superlayer's top edge, between the toolbar's left and right items.
constexpr qreal kLeftInset = 30;
constexpr qreal kRightInset = 50;
// Added to the superlayer's height, so a label's top edge stands this far above the superlayer's
// own.
constexpr qreal kStatusMessageTopOffset = 9;
constexpr qreal kDropBarStatusMessageTopOffset = 7;

QFont boldSystemFont(int pixelSize)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setBold(true);
    font.setPixelSize(pixelSize);
    return font;
}

QColor messageColor()
{
    // Gives a light grey of 230 in dark mode and a mid grey of 115 otherwise.
    const int level = GridAppearance::isDarkMode() ? qRound(0.9 * 255) : qRound(0.45 * 255);
    return QColor(level, level, level);
}

// The label needs its font before this call, since the font's metrics give the height.
void placeLabel(StatusMessageLayer* label, qreal topOffset)
{
    // Tall enough for the whole line: the label draws only inside its box.
    const qreal height = std::ceil(QFontMetricsF(label->font()).height());
    SuperlayerPlacement::place(label, [height, topOffset](const QSizeF& superSize) {
        return QRectF(kLeftInset, superSize.height() + topOffset - height,
                      qMax(0.0, superSize.width() - kLeftInset - kRightInset), height);
    });
}

} // namespace

StatusMessageLayer* GridStatusMessageController::makeLabel(Layer* layer, int fontSize)
{
    auto* label = new StatusMessageLayer(layer);
    label->setFont(boldSystemFont(fontSize));
    label->setFrame(QRectF(0, 0, 0, 10));
    label->setIgnoreHitTest(true);
    label->setHidden(true);
    return label;
}

void GridStatusMessageController::addGridStatusMessageLabel(Layer* layer)
{
    m_statusMessageLayer = makeLabel(layer, kStatusMessageFontSize);
    m_statusMessageLayer->setName(QStringLiteral("Status Message"));
    // The line begins where the special-actions toggle, which it hides, stood.
    m_statusMessageLayer->setAlignment(Qt::AlignLeft);
    placeLabel(m_statusMessageLayer, kStatusMessageTopOffset);
    // Passes the member itself by reference. That works because showStatusMessage clears only the
    // other line's text before it uses this one. The slide-in starts over, delay included.
    if (m_isShowingStatusMessage)
        showStatusMessage(m_statusMessage);
}

void GridStatusMessageController::addDropBarStatusMessageLabel(Layer* layer)
{
    m_dropBarStatusMessageLayer = makeLabel(layer, kDropBarStatusMessageFontSize);
    m_dropBarStatusMessageLayer->setName(QStringLiteral("Drop Bar Status Message"));
    placeLabel(m_dropBarStatusMessageLayer, kDropBarStatusMessageTopOffset);
    if (m_isShowingDropBarStatusMessage)
        showDropBarStatusMessage(m_dropBarStatusMessage);
}

void GridStatusMessageController::layoutLabels()
{
    if (m_statusMessageLayer)
        placeLabel(m_statusMessageLayer, kStatusMessageTopOffset);
    if (m_dropBarStatusMessageLayer)
        placeLabel(m_dropBarStatusMessageLayer, kDropBarStatusMessageTopOffset);
}

void GridStatusMessageController::showOn(StatusMessageLayer* label, const QString& message) const
{
    if (!label)
        return;
    // Stopped first, so that an earlier slide-in cannot go on changing the height under the new
    // text.
    KeyedAnimator::shared().stop(label, kSlideInAnimationKey);
    label->setText(message);
    label->setHidden(false);
    label->setColor(messageColor());
}

void GridStatusMessageController::showStatusMessage(const QString& message)
{
    hideDropBarStatusMessage();
    showOn(m_statusMessageLayer, message);
    m_statusMessage = message;
    m_isShowingStatusMessage = true;
    updateToolbar();
    // Without a label the text and the flag are kept all the same, and addGridStatusMessageLabel
    // shows them later.
    if (!m_statusMessageLayer)
        return;
    m_statusMessageLayer->setContentsHeight(0);
    // One animation over the delay and the unrolling, so that replacing it also drops a pending start.
    const auto total = kSlideInDelay + kSlideInDuration;
    KeyedAnimator::Animation slideIn;
    slideIn.duration = total;
    // Linear, so that progress measures time; the easing is applied in the step, to the unrolling
    // part alone.
    slideIn.easing = QEasingCurve(QEasingCurve::Linear);
    slideIn.step = [label = m_statusMessageLayer.data(), total](qreal progress) {
        // Of 450 ms in total, progress 0.4 is 180 ms, still within the delay, and is clamped to 0.
        // Progress 2/3 is 300 ms, which is 100 ms into the unrolling, or 0.4 before easing.
        const qreal elapsed = progress * qreal(total.count()) - qreal(kSlideInDelay.count());
        const qreal unrolled = qBound(0.0, elapsed / qreal(kSlideInDuration.count()), 1.0);
        label->setContentsHeight(KeyedAnimator::easeInEaseOut().valueForProgress(unrolled));
    };
    KeyedAnimator::shared().start(m_statusMessageLayer, kSlideInAnimationKey, std::move(slideIn));
}

void GridStatusMessageController::showDropBarStatusMessage(const QString& message)
{
    // Checked before the grid line is hidden, so a refused text leaves that line alone. The check
    // also fails without a label, which is why the label is used below with no test of its own.
    if (!hasEnoughSpaceForDropBarMessage(message))
        return;
    hideStatusMessage();
    showOn(m_dropBarStatusMessageLayer, message);
    m_dropBarStatusMessage = message;
    m_isShowingDropBarStatusMessage = true;
    m_dropBarStatusMessageLayer->setContentsHeight(1);
    updateToolbar();
}

bool GridStatusMessageController::hasEnoughSpaceForDropBarMessage(const QString& message) const
{
    if (!m_dropBarStatusMessageLayer)
        return false;
    const auto* superlayer = qobject_cast<Layer*>(m_dropBarStatusMessageLayer->parentObject());
    if (!superlayer)
        return false;
    // Measured in the same font and size that makeLabel gives this label; a different one would
    // make the check wrong.
    const qreal width = QFontMetricsF(boldSystemFont(kDropBarStatusMessageFontSize)).horizontalAdvance(message);
    // A superlayer 600 wide leaves 600 - 2 * 75 = 450, and a text of exactly 450 still fits.
    return width <= superlayer->size().width() - 2 * kDropBarMessageSideMargin;
}

void GridStatusMessageController::hideStatusMessage()
{
    if (m_statusMessageLayer)
        m_statusMessageLayer->setHidden(true);
    m_isShowingStatusMessage = false;
    m_statusMessage.clear();
    updateToolbar();
}

void GridStatusMessageController::hideDropBarStatusMessage()
{
    if (m_dropBarStatusMessageLayer)
        m_dropBarStatusMessageLayer->setHidden(true);
    m_isShowingDropBarStatusMessage = false;
    m_dropBarStatusMessage.clear();
    updateToolbar();
}

void GridStatusMessageController::updateToolbar()
{
    // The grid line takes the toggle's place; hiding the Drop Bar line must not bring the toggle
    // back over a grid line that still shows.
    if (GridLayout* layout = GridSurface::shared().gridLayout())
        layout->setToggleSpecialActionsButtonHidden(m_isShowingStatusMessage);
    // Sent on each call, whether or not anything changed. Showing a line sends it twice, the first
    // time from hiding the other line, when the new line's flag may not be set yet.
    emit statusMessagesChanged();
}
