#pragma once

#include <QObject>

#include <functional>

class QKeyEvent;

// The three keys the application answers wherever the keyboard focus is, the grid included, before
// any window sees them: Ctrl+, opens the settings, Ctrl+R (with or without Shift) rebuilds the grid,
// Ctrl+Shift+D shows the action console. A matched key goes no further. Main thread only.
class ApplicationKeyEquivalents : public QObject
{
    Q_OBJECT
public:
    enum class Command { None, ShowSettings, ReloadGrid, ShowDebugConsole };

    struct Handlers
    {
        std::function<void()> showSettings;
        std::function<void()> reloadGrid;
        std::function<void()> showDebugConsole;
    };

    // Tested in this order; Shift is not looked at for the first two.
    static Command commandForKey(int key, Qt::KeyboardModifiers modifiers);

    // Watches every event of the application while it lives.
    explicit ApplicationKeyEquivalents(Handlers handlers, QObject* parent = nullptr);
    ~ApplicationKeyEquivalents() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Handlers m_handlers;
};
