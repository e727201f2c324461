#pragma once

#include "platform/widgets/AltKeyPoller.h"

#include <QObject>

#include <functional>

class QMenu;

// Follows the Alt key while a QMenu is open (AltKeyPoller), so that the menu can show its hidden
// entries. The menu never sees Alt itself: the widget style would close it on that key.
class MenuAltKeyWatcher : public QObject
{
    Q_OBJECT

public:
    // Calls altChanged with the key's state when the menu is about to show, and after every change
    // while it stays open.
    MenuAltKeyWatcher(QMenu* menu, std::function<void(bool altHeld)> altChanged);

    static constexpr int kPollIntervalMilliseconds = AltKeyPoller::kPollIntervalMilliseconds;

    bool altHeld() const { return m_poller.altHeld(); }
    // Reads the key now and calls back when it changed.
    void update() { m_poller.update(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AltKeyPoller m_poller;
};
