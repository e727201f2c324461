/*
 * Polls the Alt key on a timer and passes changes to a callback, which must not be empty since it
 * is called unchecked.
 */
#include "AltKeyPoller.h"

#include <QGuiApplication>

AltKeyPoller::AltKeyPoller(std::function<void(bool altHeld)> altChanged, QObject* parent)
    : QObject(parent)
    , m_altChanged(std::move(altChanged))
{
    m_timer.setInterval(kPollIntervalMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, &AltKeyPoller::update);
}

bool AltKeyPoller::isAltHeld()
{
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
}

void AltKeyPoller::start()
{
    m_altHeld = isAltHeld();
    m_altChanged(m_altHeld);
    m_timer.start();
}

void AltKeyPoller::update()
{
    const bool held = isAltHeld();
    if (held == m_altHeld)
        return;
    // Stored before the call, so a callback that asks altHeld() gets the new state.
    m_altHeld = held;
    m_altChanged(held);
}
