#pragma once

#include "engine/dispatch/EventsHandler.h"
#include "engine/gridaction/GridAction.h"
#include "grid/events/GridPointerView.h"

#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>

class MainGrid;
class GridDragReorder;
class GridKeyTrigger;
class GridWindow;
class IconLayer;
class Layer;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class ManagingGridController;
class QMouseEvent;

// Every pointer, drag and key event over a grid arrives here, from the grid window's view; the main
// grid and the pinned Drop Bar grid each have one. The view finds the item under the pointer,
// highlights it, asks whether it takes the drag, shows the modifier badge, and hands drops and clicks
// to its EventsHandler; a press of 1.0 s enters edit mode, a right click asks for the item's menu,
// keys run items, and presses and moves go on to the icon reorder drag. On the pinned grid a drag of
// the background moves the window, a drop on empty space goes to the Drop Bar item under a border
// that shows the whole grid takes it, and Ctrl+W closes it. It reads the grid's layers and changes
// only their highlight. Main thread only.
class EventsView : public GridPointerView
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kLongPressDelay {1000};
    static constexpr std::chrono::milliseconds kExpandSpecialActionsDelay {600};
    static constexpr std::chrono::milliseconds kCollapseDelay {150};
    // After a Drop Bar drag or an opening by the top-of-screen strip the drag has longer to come back.
    static constexpr std::chrono::milliseconds kSlowCollapseDelay {800};
    static constexpr qreal kLongPressSlop = 10;

    EventsView(ManagingGridController& controller, GridWindow* window, QObject* parent = nullptr);
    ~EventsView() override;

    // The item under a point of the grid's view: an icon for its label and badges, a button, or the
    // plain layer there (empty space); null outside every layer.
    Layer* getActiveLayer(const QPointF& viewPoint) const override;

    EventsHandler& eventsHandler() { return m_eventsHandler; }
    ManagingGridController& controller() override { return m_controller; }
    GridWindow* window() const override { return m_window; }

    bool dragInProgress() const { return m_dragInProgress; }
    // A drag is over the grid and no item takes it.
    bool unHandledEventsViewDragInProgress() const override { return m_unHandledEventsViewDragInProgress; }
    void setCancelEnterGridEditMode(bool cancel) override { m_cancelEnterGridEditMode = cancel; }
    bool dropbarDragWillBegin(const QPointF& viewPoint) override;
    void dropbarDragEnded(Qt::DropAction result) override;
    bool dragSessionUsedForReorder() const override;
    bool expandedSpecialActionsViaDrag() const { return m_expandedSpecialActionsViaDrag; }
    void setExpandedSpecialActionsViaDrag(bool expanded) { m_expandedSpecialActionsViaDrag = expanded; }
    // A menu just closed: the click that closed it does not close the grid.
    void menuDidClose();
    void unhighlightLastActiveLayer();

signals:
    void actionMenuRequested(const std::shared_ptr<GridAction>& action, const QPoint& globalPosition);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void draggingEntered(QDragEnterEvent* event);
    void draggingUpdated(QDragMoveEvent* event);
    void draggingExited();
    void performDragOperation(QDropEvent* event);
    // Tells the program the drop came from that nothing was taken, and the user why.
    void refuseEmptyDrop(const GridAction& action, QDropEvent* event);
    void cancelSpecialActionsWait();
    void expandSpecialActionsWaitComplete();
    void handleKeyModifiers(const GridAction& action, Layer* icon);
    void updateDropBarHint(const GridAction& action, Layer* hovered, bool fromWithinQuillbin);
    void hideDropBarHint();
    void removeDragDecorations();
    // The pinned grid's border while another program's drag is over it.
    void showDropBorder();
    void removeDropBorder();
    // Over the pinned grid's empty space a drag means the Drop Bar item.
    IconLayer* pinnedDropBarItem() const;
    bool isPinButtonLit(const Layer* layer) const;
    MainGrid& mainController();

    void mouseDown(QMouseEvent* event);
    void handleMouseDown(const QPointF& point);
    void enterGridEditMode();
    void mouseDragged(QMouseEvent* event);
    void mouseUp(QMouseEvent* event);
    // A click on an item: the item's own click, or for a Services request a run on its selection.
    void runItem(const GridActionPtr& action);
    void mouseMoved(const QPointF& point);
    void collapseGrid();
    void hideGridAfterDragExited();
    void rightMouseDown(QMouseEvent* event);
    Layer* dropBarBandLayer(const QPointF& point) const;
    // Alt went down or up: the modifier state of the moment may not show it yet.
    void enterOrExitGridEditMode(bool altDown);

    ManagingGridController& m_controller;
    QPointer<GridWindow> m_window;
    EventsHandler m_eventsHandler;
    std::unique_ptr<GridDragReorder> m_gridDragReorder;
    std::unique_ptr<GridKeyTrigger> m_keyTrigger;

    bool m_dragInProgress = false;
    bool m_enteredGridEditMode = false;
    bool m_cancelEnterGridEditMode = false;
    bool m_unHandledEventsViewDragInProgress = false;
    bool m_ignoreNextClick = false;
    bool m_expandedSpecialActionsViaDrag = false;
    bool m_copyActivated = false;
    bool m_willHandleItems = false;
    bool m_waitingForEnterGridEditMode = false;
    bool m_dropBarStatusMessageShown = false;
    QString m_currentKeyModifier;
    QTimer m_expandSpecialActionsWaitTimer;
    QPointer<Layer> m_lastActiveLayer;
    QPointer<Layer> m_borderSublayer;
    QPointF m_mouseDownPoint;
    // Moving the pinned grid's window, in global coordinates.
    bool m_isDragging = false;
    std::optional<QPoint> m_initialMouseLocationInScreen;
    QPoint m_initialWindowOrigin;
};
