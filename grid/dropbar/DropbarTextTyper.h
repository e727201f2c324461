#pragma once

#include <QObject>

class DropbarStore;

// Types a text stack into the window the user works in: the stack's texts, one a line, go to the
// clipboard, the grid closes, and once it has left the screen and given the keyboard back Ctrl+V
// pastes them into the window that has the keyboard focus. Where no keys can be sent to other applications (a Wayland
// session) the text stays on the clipboard and a notification asks the user to paste it; keys that could not be sent
// are reported with the reason in an alert. Main thread only.
class DropbarTextTyper : public QObject
{
public:
    explicit DropbarTextTyper(const DropbarStore& store);

    void insertDropbarTextIntoFrontmostApp(qint64 id);

private:
    const DropbarStore& m_store;
};
