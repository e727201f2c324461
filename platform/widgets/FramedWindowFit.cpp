/*
 * Waits as an event filter until a visible window reports a frame, then resizes and centres it at
 * most once and deletes itself.
 */
#include "FramedWindowFit.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

void FramedWindowFit::fitOnceFramed(QWidget* window, const QSize& wanted)
{
    // A later showing follows its own guess only.
    for (FramedWindowFit* earlier : window->findChildren<FramedWindowFit*>(Qt::FindDirectChildrenOnly))
        delete earlier;
    window->installEventFilter(new FramedWindowFit(window, wanted));
}

FramedWindowFit::FramedWindowFit(QWidget* window, const QSize& wanted)
    : QObject(window)
    , m_window(window)
    , m_wanted(wanted)
{
}

bool FramedWindowFit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window || (event->type() != QEvent::Move && event->type() != QEvent::Resize))
        return false;
    const QWindow* handle = m_window->windowHandle();
    if (!handle || !m_window->isVisible() || !handle->screen())
        return false;
    const QMargins frame = handle->frameMargins();
    if (frame.isNull())
        return false;
    deleteLater();
    // Taken off first, since the resize and move below send events that would enter here again.
    m_window->removeEventFilter(this);
    const QRect area = handle->screen()->availableGeometry();
    // A wanted 800x1200 on a free 1920x1040, with a frame of 30 above and 4 on the other sides,
    // becomes 800x1006.
    const QSize fitting = m_wanted.boundedTo(area.marginsRemoved(frame).size());
    if (fitting == m_window->size())
        return false;
    m_window->resize(fitting);
    const QRect framed(QPoint(0, 0), fitting.grownBy(frame));
    m_window->move(area.center() - framed.center());
    return false;
}
