#include "MenuAltKeyWatcher.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

MenuAltKeyWatcher::MenuAltKeyWatcher(QMenu* menu, std::function<void(bool altHeld)> altChanged)
    : QObject(menu)
    , m_altChanged(std::move(altChanged))
{
    m_timer.setInterval(kPollIntervalMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, &MenuAltKeyWatcher::update);
    connect(menu, &QMenu::aboutToShow, this, [this] {
        m_altHeld = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
        m_altChanged(m_altHeld);
        m_timer.start();
    });
    connect(menu, &QMenu::aboutToHide, &m_timer, &QTimer::stop);
    menu->installEventFilter(this);
}

bool MenuAltKeyWatcher::eventFilter(QObject*, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Alt)
        return false;
    update();
    return true;
}

void MenuAltKeyWatcher::update()
{
    const bool held = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
    if (held == m_altHeld)
        return;
    m_altHeld = held;
    m_altChanged(held);
}
