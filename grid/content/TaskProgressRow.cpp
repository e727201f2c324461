/*
 * Shows one task's state and passes a click on the cancel button back to the task. The constructor
 * first copies what the model says now, then connects to its signals, so a row made halfway
 * through a task starts out right and follows from there. Fading and sliding run in the shared
 * animator under separate keys, so one does not replace the other. The layout is measured from the
 * row's bottom and right edges.
 */
#include "TaskProgressRow.h"

#include "engine/task/TaskStatus.h"
#include "engine/task/TaskStatusController.h"
#include "grid/content/GridPictures.h"
#include "grid/content/LayerButton.h"
#include "grid/content/ProgressBarLayer.h"
#include "grid/layers/KeyedAnimator.h"
#include "grid/layers/TextLayer.h"

#include <QGuiApplication>
#include <QPainter>

#include <chrono>

using namespace std::chrono_literals;

namespace {

constexpr qreal kRowHeight = TaskStatusController::kRowHeight;
constexpr qreal kBarLeft = 50;
// The bar and the text end this far short of the right edge, leaving room for the cancel button.
constexpr qreal kRightMargin = 35;
constexpr qreal kBarBottomMargin = 5;
constexpr qreal kTextLeft = 51;
constexpr qreal kTextHeight = 15;
constexpr qreal kTextGapAboveBar = 6;
constexpr qreal kCancelGapRightOfBar = 7;
constexpr qreal kCancelBottomMargin = 6;
constexpr auto kFadeDuration = 250ms;
constexpr auto kMoveDuration = 200ms;

QFont statusFont()
{
    QFont font = QGuiApplication::font();
    font.setPointSizeF(font.pointSizeF() - 2);
    font.setWeight(QFont::Medium);
    return font;
}

} // namespace

TaskProgressRow::TaskProgressRow(TaskStatus* status, bool dark, QGraphicsItem* parent)
    : Layer(parent)
    , m_status(status)
    , m_icon(status->taskImage())
    , m_progressBar(new ProgressBarLayer(this))
    , m_statusText(new TextLayer(this))
    , m_cancelButton(
          new LayerButton(QStringLiteral("cancel-task"), dark, QSizeF(kCancelButtonSide, kCancelButtonSide), this))
{
    m_statusText->setAlignment(Qt::AlignLeft);
    m_statusText->setFont(statusFont());
    m_statusText->setColor(GridPictures::labelColor(dark));
    // The button may be pressed after the task is gone; the guarded pointer is then null and the
    // press does nothing.
    m_cancelButton->setAction([this] {
        if (m_status)
            m_status->cancel();
    });
    showModel();
    connect(status, &TaskStatus::statusTextChanged, m_statusText, &TextLayer::setText);
    connect(status, &TaskStatus::indeterminateChanged, m_progressBar, &ProgressBarLayer::setIndeterminate);
    connect(status, &TaskStatus::progressChanged, this, &TaskProgressRow::setProgress);
    connect(status, &TaskStatus::finishing, this, &TaskProgressRow::fadeOut);
}

TaskStatus* TaskProgressRow::taskStatus() const
{
    return m_status;
}

void TaskProgressRow::showModel()
{
    m_statusText->setText(m_status->statusText());
    // A row shown again after a rebuild keeps what its task said; a fresh row stays striped until its
    // task says otherwise.
    if (!m_status->indeterminate() && m_status->progress() > 0) {
        // The stripes must go first, because the bar ignores a value while it is striped.
        m_progressBar->setIndeterminate(false);
        m_progressBar->setDoubleValue(m_status->progress());
    }
    // A task already finishing may have sent its signal before this row was connected, so the row
    // starts out invisible.
    if (m_status->taskFinishing())
        setOpacity(0);
}

void TaskProgressRow::setProgress(double progress)
{
    m_progressBar->setDoubleValue(progress);
}

void TaskProgressRow::fadeOut(bool fade)
{
    if (!fade) {
        // A fade still running would go on setting the opacity after this, so it is stopped first.
        KeyedAnimator::shared().stop(this, kFadeKey);
        setOpacity(0);
        return;
    }
    // The fade starts from the present opacity, so a row already partly faded does not flash back:
    // from 0.6, half the way gives 0.3.
    const qreal from = opacity();
    KeyedAnimator::Animation fading;
    fading.duration = kFadeDuration;
    fading.step = [this, from](qreal progress) {
        setOpacity(from * (1 - progress));
    };
    KeyedAnimator::shared().start(this, kFadeKey, std::move(fading));
}

void TaskProgressRow::moveTo(qreal top, bool animated)
{
    // Recorded before any sliding, so targetTop gives the destination even while the row is still
    // on its way.
    m_targetTop = top;
    if (!animated) {
        // Without this a slide begun earlier would pull the row away from its new place at its
        // next step.
        KeyedAnimator::shared().stop(this, kMoveKey);
        setPos(pos().x(), top);
        return;
    }
    const qreal from = pos().y();
    KeyedAnimator::Animation sliding;
    sliding.duration = kMoveDuration;
    sliding.step = [this, from, top](qreal progress) {
        // Only the vertical position is animated; x is read anew at each step. From 120 to 80,
        // half the way is 100.
        setPos(pos().x(), from + (top - from) * progress);
    };
    KeyedAnimator::shared().start(this, kMoveKey, std::move(sliding));
}

void TaskProgressRow::setWidth(qreal width)
{
    // The top comes from the target and not from the present position, so moveTo has to be called
    // before this for the row to get its place.
    setFrame(QRectF(QPointF(0, m_targetTop), QSizeF(width, kRowHeight)));
}

void TaskProgressRow::sizeChanged()
{
    // Frames inside the row, top-left origin: the icon sits at the bottom-left corner.
    const qreal width = size().width();
    // A row 300 wide gets a bar of 300 - 50 - 35 = 215, ending at 265. Below a width of 85 the bar
    // is empty rather than negative.
    const qreal barWidth = qMax(0.0, width - kBarLeft - kRightMargin);
    const qreal barTop = kRowHeight - kBarBottomMargin - ProgressBarLayer::kHeight;
    m_progressBar->setFrame(QRectF(kBarLeft, barTop, barWidth, ProgressBarLayer::kHeight));
    // Stacked upwards from the bar: the bar's top is 17 above the row's bottom, the text's top 21
    // higher still, at 38.
    const qreal textTop = barTop - kTextGapAboveBar - kTextHeight;
    m_statusText->setFrame(QRectF(kTextLeft, textTop, qMax(0.0, width - kTextLeft - kRightMargin), kTextHeight));
    const qreal cancelTop = kRowHeight - kCancelBottomMargin - kCancelButtonSide;
    // Placed from the bar's end, so it follows the row's width: with the bar ending at 265 the
    // button covers 272 to 286, inside the 35 kept free.
    m_cancelButton->setFrame(
        QRectF(kBarLeft + barWidth + kCancelGapRightOfBar, cancelTop, kCancelButtonSide, kCancelButtonSide));
}

void TaskProgressRow::paintLayer(QPainter* painter)
{
    if (m_icon.isNull())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(QRectF(0, kRowHeight - kIconSide, kIconSide, kIconSide), m_icon);
}
