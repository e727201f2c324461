/*
 * Runs an Alt key poller between a menu's aboutToShow and aboutToHide, and filters the menu's key
 * events.
 */
#include "MenuAltKeyWatcher.h"

#include <QKeyEvent>
#include <QMenu>

// The menu is the parent, so the watcher is deleted with it.
MenuAltKeyWatcher::MenuAltKeyWatcher(QMenu* menu, std::function<void(bool altHeld)> altChanged)
    : QObject(menu)
    , m_poller(std::move(altChanged))
{
    connect(menu, &QMenu::aboutToShow, &m_poller, &AltKeyPoller::start);
    connect(menu, &QMenu::aboutToHide, &m_poller, &AltKeyPoller::stop);
    menu->installEventFilter(this);
}

bool MenuAltKeyWatcher::eventFilter(QObject*, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Alt)
        return false;
    // Reads the key at once instead of waiting for the next poll; returning true keeps the event
    // from the menu.
    update();
    return true;
}
