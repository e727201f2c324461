/*
 * Each wait is an object that looks at the window again on its hide event, on a change of the
 * application's focus window and once soon after the start, while a timer for the limit ends it
 * regardless. All these paths lead to finish(), which runs the callback at most once.
 */
#include "KeyboardHandback.h"

#include "engine/timing/DelayScheduler.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

using namespace std::chrono_literals;

namespace {

class Waiter : public QObject
{
public:
    Waiter(QWidget* window, QObject* context, std::function<void()> then)
        : QObject(context)
        , m_window(window)
        , m_then(std::move(then))
    {
        if (window)
            window->installEventFilter(this);
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &Waiter::check);
    }

    // The window has left the screen and no longer holds the keyboard.
    void check()
    {
        // A window destroyed meanwhile empties the QPointer and counts as gone.
        if (m_window
            && (m_window->isVisible()
                || (m_window->windowHandle() && QGuiApplication::focusWindow() == m_window->windowHandle())))
            return;
        finish();
    }

    void finish()
    {
        if (!m_then)
            return;
        // Emptied before the call, so that the limit, or a focus change the callback itself
        // causes, finds nothing left to run. The local copy also outlives this object should the
        // callback delete the context.
        const std::function<void()> then = std::exchange(m_then, {});
        if (m_window)
            m_window->removeEventFilter(this);
        deleteLater();
        then();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The hide event comes while the window is still being hidden: it is looked at once that is done.
        if (event->type() == QEvent::Hide)
            DelayScheduler::shared().schedule(0ms, this, [this] { check(); });
        return false;
    }

private:
    QPointer<QWidget> m_window;
    std::function<void()> m_then;
};

} // namespace

namespace KeyboardHandback {

void wait(QWidget* window, std::chrono::milliseconds limit, QObject* context, std::function<void()> then)
{
    // The context is the waiter's parent: destroying it destroys the waiter, and the callback is
    // dropped uncalled.
    auto* waiter = new Waiter(window, context, std::move(then));
    DelayScheduler& scheduler = DelayScheduler::shared();
    scheduler.schedule(0ms, waiter, [waiter] { waiter->check(); });
    scheduler.schedule(limit, waiter, [waiter] { waiter->finish(); });
}

} // namespace KeyboardHandback
