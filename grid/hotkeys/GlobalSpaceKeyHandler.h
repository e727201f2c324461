#pragma once

#include "platform/core/SharedInstance.h"

#include <QObject>

#include <functional>
#include <memory>

class GlobalKeyGrabber;

// Space, Backspace or Delete, and Return act on the pinned Drop Bar while the pointer is over it,
// whichever program has the keyboard: the keys are grabbed when the pointer enters the pinned grid and
// given back when it or a drag leaves, when the pinned grid closes or rebuilds, and when one of them
// is pressed while the pointer turns out to be elsewhere. They act when pressed, without modifiers.
// After Return (which starts a rename that needs the keyboard) only Return is given back. Main thread
// only.
class GlobalSpaceKeyHandler : public QObject, public SharedInstance<GlobalSpaceKeyHandler>
{
    Q_OBJECT
public:
    // What the keys act on; the pinned grid fills it when it is made.
    struct PinnedGrid
    {
        std::function<bool()> isMouseOverEventsView;
        std::function<void()> quickLook;
        std::function<void()> removeHighlightedItem;
        std::function<void()> renameStack;
    };

    GlobalSpaceKeyHandler();
    ~GlobalSpaceKeyHandler() override;

    void setPinnedGrid(PinnedGrid pinnedGrid) { m_pinnedGrid = std::move(pinnedGrid); }
    // Nothing while Space is grabbed already.
    void addSecondaryGridKeyHotkeys();
    void removeSecondaryGridHotkeys();
    bool hasSecondaryGridKeys() const;

private:
    enum Key { Space, Backspace, Delete, Return };

    void keyPressed(int key);

    std::unique_ptr<GlobalKeyGrabber> m_grabber;
    PinnedGrid m_pinnedGrid;
};
