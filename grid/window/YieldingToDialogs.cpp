#include "YieldingToDialogs.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

YieldingToDialogs::YieldingToDialogs(QWidget* window, QObject* parent)
    : QObject(parent)
    , m_window(window)
{
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &YieldingToDialogs::focusWindowChanged);
}

bool YieldingToDialogs::isDialog(const QWindow* window)
{
    // The grids, their menus and tooltips are tools and pop-ups; what remains are the windows the user
    // works in: settings, configuration windows, alerts, pickers, About.
    const Qt::WindowType type = window->type();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Sheet;
}

void YieldingToDialogs::focusWindowChanged(QWindow* focused)
{
    QWindow* own = m_window ? m_window->windowHandle() : nullptr;
    if (!own || !m_window->isVisible())
        return;
    const bool yield = focused && focused != own && isDialog(focused);
    if (yield == m_yielding)
        return;
    m_yielding = yield;
    // On the native window only: the widget would hide and show again to change its flags.
    own->setFlag(Qt::WindowStaysOnTopHint, !yield);
    // Among ordinary windows it came in on top: the dialog goes in front of it again.
    if (yield)
        focused->raise();
}
