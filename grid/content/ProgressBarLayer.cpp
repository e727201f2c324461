/*
 * Draws a bar in two modes: a striped fill that crawls without end, or a plain fill whose width
 * follows a value from 0 to 100. Both modes share one inner width, which is set at once or grown
 * under kFillWidthKey, while the crawl runs separately under kCrawlKey. The animations only change
 * the width and the offset and ask for a repaint; painting reads these, with the frame first and
 * the fill over it.
 */
#include "ProgressBarLayer.h"

#include "grid/content/GridPictures.h"
#include "grid/layers/KeyedAnimator.h"

#include <QPainter>
#include <QPainterPath>

#include <chrono>
#include <cmath>

using namespace std::chrono_literals;

namespace {

const QString kFramePicture = QStringLiteral("progress-border");
const QString kFillPicture = QStringLiteral("progress");
const QString kStripePicture = QStringLiteral("stripe");
constexpr qreal kStripeSide = 12;
constexpr qreal kInnerCornerRadius = 5;
// The pattern moves this far per cycle; the stripes repeat every 6 points, so the crawl is seamless.
constexpr qreal kCrawlStart = 6;
constexpr qreal kCrawlDistance = 6;
constexpr auto kCrawlDuration = 200ms;

} // namespace

ProgressBarLayer::ProgressBarLayer(QGraphicsItem* parent)
    : Layer(parent)
{
    setName(QStringLiteral("Progress"));
    setIndeterminate(true);
}

void ProgressBarLayer::setIndeterminate(bool indeterminate)
{
    // Asking again for the indeterminate mode leaves the running crawl alone; asking again for the
    // other mode starts over from 0.
    if (indeterminate && m_indeterminate)
        return;
    m_indeterminate = indeterminate;
    if (indeterminate) {
        setInnerFrameWidth(fullInnerWidth(), false);
        crawl();
        return;
    }
    // The fill is the same all along, so moving it would only cost frames.
    KeyedAnimator::shared().stop(this, kCrawlKey);
    m_progressAmount = 0;
    setInnerFrameWidth(0, false);
}

void ProgressBarLayer::setDoubleValue(double value)
{
    // Compared before the new value is stored. Only a rise is animated; a fall or an equal value
    // jumps.
    const bool rising = value > m_progressAmount;
    if (m_indeterminate) {
        setInnerFrameWidth(fullInnerWidth(), rising);
        return;
    }
    m_progressAmount = value;
    setInnerFrameWidth(innerWidthFor(value), rising);
}

bool ProgressBarLayer::isCrawling() const
{
    return KeyedAnimator::shared().isRunning(const_cast<ProgressBarLayer*>(this), kCrawlKey);
}

void ProgressBarLayer::sizeChanged()
{
    setInnerFrameWidth(m_indeterminate ? fullInnerWidth() : innerWidthFor(m_progressAmount), false);
}

qreal ProgressBarLayer::fullInnerWidth() const
{
    return qMax(0.0, size().width() - 2 * kInnerInset);
}

qreal ProgressBarLayer::innerWidthFor(double value) const
{
    // With 200 points of room, 25 gives 50, 150 gives 200 and -5 gives 0.
    return value >= 100 ? fullInnerWidth() : qMax(0.0, value) * fullInnerWidth() / 100;
}

void ProgressBarLayer::setInnerFrameWidth(qreal width, bool animated)
{
    KeyedAnimator& animator = KeyedAnimator::shared();
    if (!animated) {
        // A growth still running would overwrite the new width at its next step.
        animator.stop(this, kFillWidthKey);
        m_innerFrameWidth = width;
        update();
        return;
    }
    // Growth sets out from the width now shown, even in the middle of an earlier growth: from 40
    // to 100, progress 0.5 gives 70.
    const qreal from = m_innerFrameWidth;
    KeyedAnimator::Animation grow;
    grow.step = [this, from, width](qreal progress) {
        m_innerFrameWidth = from + (width - from) * progress;
        update();
    };
    animator.start(this, kFillWidthKey, std::move(grow));
}

void ProgressBarLayer::crawl()
{
    KeyedAnimator::Animation cycle;
    cycle.duration = kCrawlDuration;
    cycle.easing = QEasingCurve(QEasingCurve::Linear);
    cycle.step = [this](qreal progress) {
        m_crawlOffset = kCrawlStart + kCrawlDistance * progress;
        update();
    };
    cycle.completion = [this] {
        crawl();
    };
    KeyedAnimator::shared().start(this, kCrawlKey, std::move(cycle));
}

void ProgressBarLayer::paintLayer(QPainter* painter)
{
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    paintFrame(painter);
    paintFill(painter);
}

void ProgressBarLayer::paintFrame(QPainter* painter) const
{
    // Only the picture's middle column stretches, so the rounded ends keep their shape.
    const QImage frame = GridPictures::picture(kFramePicture, false, kHeight);
    const qreal pixels = frame.width();
    const qreal cap = kHeight / 2;
    const qreal width = size().width();
    // A picture 40 pixels wide is cut into 0 to 19, 19 to 21 and 21 to 40. Its width also serves
    // as the height of the source, so the picture has to be square.
    painter->drawImage(QRectF(0, 0, cap, kHeight), frame, QRectF(0, 0, pixels / 2 - 1, pixels));
    painter->drawImage(QRectF(cap, 0, qMax(0.0, width - 2 * cap), kHeight), frame,
                       QRectF(pixels / 2 - 1, 0, 2, pixels));
    painter->drawImage(QRectF(width - cap, 0, cap, kHeight), frame, QRectF(pixels / 2 + 1, 0, pixels / 2 - 1, pixels));
}

void ProgressBarLayer::paintFill(QPainter* painter) const
{
    if (m_innerFrameWidth <= 0)
        return;
    const QRectF inner(kInnerInset, kInnerInset, m_innerFrameWidth, kInnerHeight);
    QPainterPath clip;
    clip.addRoundedRect(inner, kInnerCornerRadius, kInnerCornerRadius);
    painter->save();
    painter->setClipPath(clip);
    if (m_indeterminate) {
        // Whole points, so that the tiles meet without seams.
        const QImage tile = GridPictures::picture(kStripePicture, false, kStripeSide);
        const qreal top = inner.bottom() - kStripeSide;
        // The offset runs from 6 to 12, so the first tile starts 18 to 12 points left of the fill,
        // up to rounding, and no gap opens at the left edge.
        const qreal start = std::round(inner.left() + m_crawlOffset - 2 * kStripeSide);
        for (qreal x = start; x < inner.right(); x += kStripeSide)
            painter->drawImage(QRectF(x, top, kStripeSide, kStripeSide), tile);
    } else {
        // The fill only changes from top to bottom, so one picture stretches over the whole inner area.
        const QImage fill = GridPictures::picture(kFillPicture, false, kInnerHeight);
        // Drawn at full width whatever the progress; the clip cuts it to the current width.
        painter->drawImage(QRectF(inner.left(), inner.top(), fullInnerWidth(), kInnerHeight), fill);
    }
    painter->restore();
}
