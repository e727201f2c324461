#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

// The window that asks for the new name of one dropped item before a rename action runs, as the
// events handler sees it. A layer above the engine makes it (EngineHooks::Windows::openRenameWindow);
// letting go of it closes the window without answering.
class RenameWindow
{
public:
    struct Request
    {
        QString path; // the item to name
        QString verb; // "Copy" or "Move"
        qsizetype index = 0; // counts from 0
        qsizetype count = 1;
    };

    // The user pressed Rename, or cancelled (Cancel, Escape or the close button). Each may destroy
    // the window.
    struct Answers
    {
        std::function<void()> renamed;
        std::function<void()> cancelled;
    };

    virtual ~RenameWindow() = default;

    virtual QString enteredName() const = 0;
    // Shows that the entered name is not accepted; the window stays open.
    virtual void refuseName() = 0;
};
