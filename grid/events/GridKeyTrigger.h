#pragma once

#include "engine/gridaction/GridAction.h"

class EventsHandler;
class MainGrid;
class QKeyEvent;

// The keys of an open main grid: the arrows collapse and expand the special actions, and a letter
// runs the item whose services key it is (clicked, or with the clipboard for Ctrl+V). Ctrl+A and
// Ctrl+D pick the "Add to Grid" and Drop Bar items whatever their keys; Ctrl+V hands the clipboard to
// the Drop Bar item; Ctrl+C copies the stack under the pointer and never runs anything. Over a stack,
// Space previews it, Return names it and Delete removes it. The key is read from the key code, not
// from the text, which a held Ctrl turns into a control character.
class GridKeyTrigger
{
public:
    GridKeyTrigger(MainGrid& controller, EventsHandler& eventsHandler);

    // True when the key was the grid's.
    bool keyDown(const QKeyEvent& event);
    // The key as the grid database stores services keys: the upper-case character; empty for a key
    // that has none.
    static QString servicesKeyOf(const QKeyEvent& event);

private:
    void keyTrigger(const QKeyEvent& event);
    GridActionPtr commandKeyTarget(const QString& key) const;
    static GridActionPtr actionWithServicesKey(const QString& key);

    MainGrid& m_controller;
    EventsHandler& m_eventsHandler;
};
