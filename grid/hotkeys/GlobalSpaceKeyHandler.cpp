/*
 * Turns global key presses into actions on the pinned grid, whose callbacks setPinnedGrid()
 * supplies. The grabber reports each press by the id its key was grabbed under, and keyPressed()
 * either runs the matching callback or, with the pointer elsewhere, gives every key back. The grab
 * on Space stands for the whole set when asked whether the keys are held.
 */
#include "GlobalSpaceKeyHandler.h"

#include "platform/widgets/GlobalKeyGrabber.h"

GlobalSpaceKeyHandler::GlobalSpaceKeyHandler()
    : m_grabber(std::make_unique<GlobalKeyGrabber>())
{
    connect(m_grabber.get(), &GlobalKeyGrabber::pressed, this, &GlobalSpaceKeyHandler::keyPressed);
}

GlobalSpaceKeyHandler::~GlobalSpaceKeyHandler() = default;

void GlobalSpaceKeyHandler::addSecondaryGridKeyHotkeys()
{
    if (m_grabber->isGrabbed(Space))
        return;
    // A key another program holds simply does not act here.
    m_grabber->grab(Space, Qt::Key_Space);
    m_grabber->grab(Backspace, Qt::Key_Backspace);
    m_grabber->grab(Delete, Qt::Key_Delete);
    m_grabber->grab(Return, Qt::Key_Return);
}

void GlobalSpaceKeyHandler::removeSecondaryGridHotkeys()
{
    m_grabber->ungrabAll();
}

bool GlobalSpaceKeyHandler::hasSecondaryGridKeys() const
{
    return m_grabber->isGrabbed(Space);
}

void GlobalSpaceKeyHandler::keyPressed(int key)
{
    // Calling an empty std::function throws, so a missing callback counts as the pointer being
    // elsewhere.
    if (!m_pinnedGrid.isMouseOverEventsView || !m_pinnedGrid.isMouseOverEventsView()) {
        removeSecondaryGridHotkeys();
        return;
    }
    switch (key) {
    case Space:
        m_pinnedGrid.quickLook();
        break;
    case Backspace:
    case Delete:
        m_pinnedGrid.removeHighlightedItem();
        break;
    case Return:
        // Given back before the rename starts, so that Return can reach the name being edited.
        // While Space stays grabbed, addSecondaryGridKeyHotkeys() returns early and does not take
        // Return again.
        m_grabber->ungrab(Return);
        m_pinnedGrid.renameStack();
        break;
    }
}
