#pragma once

#include <QObject>

#include <chrono>
#include <functional>

// Hands the tray the item's picture no more often than a tray host can take it: the animation redraws
// every 20 ms, a StatusNotifierItem host reloads the icon over D-Bus for each new frame. The first
// change shows at once; changes during the pause after it are folded into one, the latest, shown
// when the pause ends.
class StatusItemFramePacer : public QObject
{
public:
    static constexpr std::chrono::milliseconds kMinimumInterval {83};

    explicit StatusItemFramePacer(std::function<void()> showFrame, QObject* parent = nullptr);

    void frameChanged();

private:
    void pauseEnded();

    std::function<void()> m_showFrame;
    bool m_pausing = false;
    bool m_changedWhilePausing = false;
};
