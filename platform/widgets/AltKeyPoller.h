#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

// Follows the Alt key while a menu is open and calls back whenever it is pressed or released. An open
// menu holds the keyboard, and a key pressed before it opened sends no event, so the key's state is
// read every kPollIntervalMilliseconds rather than taken from key events.
class AltKeyPoller : public QObject
{
    Q_OBJECT

public:
    static constexpr int kPollIntervalMilliseconds = 50;

    explicit AltKeyPoller(std::function<void(bool altHeld)> altChanged, QObject* parent = nullptr);

    // Reads the key and calls back with its state, then follows it until stop().
    void start();
    void stop() { m_timer.stop(); }
    bool altHeld() const { return m_altHeld; }
    // Reads the key now and calls back when it changed.
    void update();

    static bool isAltHeld();

private:
    std::function<void(bool)> m_altChanged;
    QTimer m_timer;
    bool m_altHeld = false;
};
