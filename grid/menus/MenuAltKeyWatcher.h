#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

class QMenu;

// Follows the Alt key while a menu is open and calls back whenever it is pressed or released, so that
// the menu can show its hidden entries. An open menu holds the keyboard, and a key pressed before it
// opened sends no event, so the key's state is read on every pass rather than taken from key events.
// The menu never sees Alt itself: the widget style would close it on that key.
class MenuAltKeyWatcher : public QObject
{
    Q_OBJECT

public:
    // Calls altChanged with the key's state when the menu is about to show, and after every change
    // while it stays open.
    MenuAltKeyWatcher(QMenu* menu, std::function<void(bool altHeld)> altChanged);

    static constexpr int kPollIntervalMilliseconds = 50;

    bool altHeld() const { return m_altHeld; }
    // Reads the key now and calls back when it changed.
    void update();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(bool)> m_altChanged;
    QTimer m_timer;
    bool m_altHeld = false;
};
