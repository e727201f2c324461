/*
 * Runs one drag picture at a time through a fixed chain of steps: startDragShow, updatePosition
 * while the pointer moves, endDragShow, an optional slide, then animationDidStop, cleanUp and
 * orderOutWindow. The last three are spaced by scheduled delays, and m_dragInProgress stays true
 * until the final one, which is what refuses a new show in the meantime.
 */
#include "DragEffectManager.h"

#include "engine/timing/DelayScheduler.h"

#include <QCursor>
#include <QPixmap>

namespace {

constexpr qreal kDraggingOpacity = 0.9;

} // namespace

DragEffectManager::DragEffectManager()
    : m_window(std::make_unique<QLabel>(nullptr,
                                        Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                                            | Qt::X11BypassWindowManagerHint | Qt::WindowTransparentForInput
                                            | Qt::WindowDoesNotAcceptFocus))
    , m_slide(m_window.get(), "geometry")
{
    m_window->setObjectName(QStringLiteral("DragEffectWindow"));
    m_window->setWindowTitle(QStringLiteral("DragEffectWindow"));
    m_window->setAttribute(Qt::WA_TranslucentBackground);
    m_window->setAttribute(Qt::WA_ShowWithoutActivating);
    m_window->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_window->setAlignment(Qt::AlignCenter);
    m_slide.setDuration(int(kSlideBackDuration.count()));
    m_slide.setEasingCurve(QEasingCurve::InOutQuad);
    connect(&m_slide, &QPropertyAnimation::finished, this, &DragEffectManager::animationDidStop);
}

DragEffectManager::~DragEffectManager() = default;

bool DragEffectManager::startDragShow(Show show)
{
    if (m_dragInProgress)
        return false;
    m_dragInProgress = true;
    m_show = std::move(show);
    const QImage& image = m_show.highlightedImage;
    // Sized in device-independent pixels: a 128 by 128 image with a ratio of 2 gives a 64 by 64
    // window.
    m_window->resize((QSizeF(image.size()) / image.devicePixelRatio()).toSize());
    showImage(m_show.showDragImageOnlyDuringSlideback ? QImage() : image);
    centerWindowOverPoint(m_show.startPoint);
    m_window->setWindowOpacity(kDraggingOpacity);
    m_window->show();
    m_window->raise();
    m_ignorePositionUpdates = false;
    return true;
}

void DragEffectManager::showImage(const QImage& image)
{
    m_window->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
}

void DragEffectManager::centerWindowOverPoint(const QPoint& pointer)
{
    // With the frame at (100, 200), a start point of (120, 230) and the pointer at (150, 240), the
    // window goes to (130, 210).
    m_window->move(m_show.dragItemStartFrame.topLeft() + (pointer - m_show.startPoint));
}

void DragEffectManager::updatePosition()
{
    if (!m_ignorePositionUpdates)
        centerWindowOverPoint(QCursor::pos());
}

QRect DragEffectManager::dragWindowRect() const
{
    return m_window->geometry();
}

void DragEffectManager::endDragShow()
{
    if (!m_show.slideBack) {
        animationDidStop();
        return;
    }
    showImage(m_show.nonHighlightedImage);
    m_slide.stop();
    m_slide.setStartValue(m_window->geometry());
    // The end frame gives the position alone; the window keeps its size during the slide.
    m_slide.setEndValue(QRect(m_show.dragItemStartFrame.topLeft(), m_window->size()));
    m_slide.start();
}

void DragEffectManager::animationDidStop()
{
    m_ignorePositionUpdates = true;
    // Taken out of the show before it is called, so it runs once. A show started from inside it is
    // refused, as m_dragInProgress is still set.
    if (m_show.cleanUp)
        std::exchange(m_show.cleanUp, nullptr)();
    DelayScheduler::shared().schedule(kCleanUpDelay, this, [this] { cleanUp(); });
}

void DragEffectManager::cleanUp()
{
    DelayScheduler::shared().schedule(kOrderOutDelay, this, [this] { orderOutWindow(); });
    m_window->setWindowOpacity(0);
    // Drops the images and puts slideBack and the other options back to their defaults for the
    // next show.
    m_show = Show();
    showImage(QImage());
}

void DragEffectManager::orderOutWindow()
{
    m_window->hide();
    m_dragInProgress = false;
}
