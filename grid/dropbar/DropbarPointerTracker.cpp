/*
 * Follows the pointer over the grids' layers and keeps three things in step: the store's current
 * action, the icon it belongs to, and the one highlight plate on show. Move events change the
 * plate and hand over to setCurrentHoveredItem, which looks again under the real cursor and sets
 * the current stack; a press sets it directly. During a drag out of a stack neither changes the
 * current one, so the end of the drag still finds it.
 */
#include "DropbarPointerTracker.h"

#include "grid/content/IconLayer.h"
#include "grid/controller/ManagingGridController.h"
#include "grid/dropbar/DropbarStore.h"
#include "grid/events/GridPointerView.h"
#include "grid/hotkeys/GlobalSpaceKeyHandler.h"
#include "grid/layers/HighlightLayer.h"
#include "grid/window/GridWindow.h"

#include <QCursor>
#include <QGraphicsView>

DropbarPointerTracker::DropbarPointerTracker(DropbarStore& store)
    : m_store(store)
{
}

IconLayer* DropbarPointerTracker::stackLayer(Layer* layer, bool withDropBarItem)
{
    // qobject_cast answers null for a null layer too, so a point with nothing under it needs no
    // check of its own.
    auto* icon = qobject_cast<IconLayer*>(layer);
    if (!icon)
        return nullptr;
    if (icon->isStack())
        return icon;
    return withDropBarItem && icon->gridAction()->aId() == GridAction::kDropBarId ? icon : nullptr;
}

GridPointerView* DropbarPointerTracker::eventsView() const
{
    return m_eventsView;
}

void DropbarPointerTracker::setEventsView(GridPointerView& view)
{
    m_eventsView = &view;
}

IconLayer* DropbarPointerTracker::actionLayer() const
{
    return m_actionLayer;
}

void DropbarPointerTracker::setActionLayer(IconLayer* layer)
{
    m_actionLayer = layer;
}

void DropbarPointerTracker::mouseMoved(GridPointerView& view, const QPointF& point)
{
    // Noted before any early return, so that calls without an event refer to this grid even while
    // the preview shows.
    m_eventsView = &view;
    IconLayer* stack = stackLayer(view.getActiveLayer(point), false);
    // The preview keeps the stack it shows.
    if (isPreviewVisible())
        return;
    if (stack && !m_store.dragState().inProgress) {
        HighlightLayer* highlight = stack->highlightLayer();
        // Moves within one stack end here; only a change of plate swaps the highlight and sets the
        // current stack.
        if (highlight != m_lastActiveHighlightLayer) {
            if (highlight)
                highlight->setHidden(false);
            if (m_lastActiveHighlightLayer)
                m_lastActiveHighlightLayer->setHidden(true);
            m_lastActiveHighlightLayer = highlight;
            setCurrentHoveredItem();
        }
        return;
    }
    // A drag keeps its stack current although the pointer has left it; only the highlight goes.
    if (!m_store.dragState().inProgress) {
        m_store.setCurrentGridAction(nullptr);
        m_actionLayer = nullptr;
    }
    clearDropbarSelection();
}

void DropbarPointerTracker::mouseMoved()
{
    if (m_eventsView)
        mouseMoved(*m_eventsView, pointerInView());
}

void DropbarPointerTracker::mouseDown(GridPointerView& view, const QPointF& point)
{
    m_eventsView = &view;
    m_mouseDownPoint = point;
    // Unlike hovering, a press also takes the Drop Bar item itself.
    IconLayer* pressed = stackLayer(view.getActiveLayer(point), true);
    if (pressed && !m_store.dragState().inProgress) {
        m_store.setCurrentGridAction(pressed->gridAction());
        m_actionLayer = pressed;
    }
}

void DropbarPointerTracker::setCurrentHoveredItem()
{
    IconLayer* stack = m_eventsView ? stackLayer(m_eventsView->getActiveLayer(pointerInView()), false) : nullptr;
    GlobalSpaceKeyHandler& pinnedKeys = GlobalSpaceKeyHandler::shared();
    if (stack && !m_store.dragState().inProgress) {
        m_store.setCurrentGridAction(stack->gridAction());
        m_actionLayer = stack;
        // Over the pinned grid the Drop Bar's keys work whichever program has the keyboard.
        if (isPinnedGrid())
            pinnedKeys.addSecondaryGridKeyHotkeys();
        return;
    }
    if (isPreviewVisible() || m_store.dragState().inProgress)
        return;
    m_store.setCurrentGridAction(nullptr);
    m_actionLayer = nullptr;
    clearDropbarSelection();
    if (pinnedKeys.hasSecondaryGridKeys())
        pinnedKeys.removeSecondaryGridHotkeys();
}

void DropbarPointerTracker::clearDropbarSelection()
{
    if (m_lastActiveHighlightLayer)
        m_lastActiveHighlightLayer->setHidden(true);
    // Forgetting the plate makes the next move over the same stack count as a change and show it
    // again.
    m_lastActiveHighlightLayer = nullptr;
}

QPointF DropbarPointerTracker::pointerInView() const
{
    if (!m_eventsView || !m_eventsView->window())
        return {};
    return m_eventsView->window()->gridView()->viewport()->mapFromGlobal(QCursor::pos());
}

bool DropbarPointerTracker::isPinnedGrid() const
{
    return m_eventsView && m_eventsView->controller().isSecondaryGrid();
}

bool DropbarPointerTracker::isPreviewVisible() const
{
    return m_previewWindow && m_previewWindow->isVisible();
}
