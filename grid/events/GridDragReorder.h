#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QTimer>

class GridPointerView;
class IconLayer;
class ManagingGridController;

// Moving a grid icon to another place of its section by pressing and dragging it. Past 10 points a
// drag starts that carries only the internal marker type; the icon hides, its picture follows the
// pointer (DragEffectManager), and the icons of the section make way as the picture passes them.
// When the drag ends the picture slides into the icon's new place and the grid's order is stored,
// once. "Add to Grid" and the Drop Bar item never move, and nothing moves ahead of them. Each events
// view has one. Main thread only.
class GridDragReorder : public QObject
{
    Q_OBJECT
public:
    // How often the picture and the order follow the pointer while the drag runs.
    static constexpr std::chrono::milliseconds kFollowInterval {16};

    explicit GridDragReorder(GridPointerView& eventsView);

    // Points in the grid view's coordinates.
    void mouseDown(const QPointF& point);
    void mouseDragged(const QPointF& point);
    void mouseUp();

    // A stack's drag, run by the Drop Bar so that it can leave the application, moves the stack here
    // too: the Drop Bar calls these around it. False when no reorder started (under 10 points, or the
    // picture of the last reorder still on its way).
    bool dropbarDragWillBegin(const QPointF& point);
    void dropbarDragEnded(Qt::DropAction action);

    bool dragInProgress() const { return m_dragInProgress; }
    // The drag that just ended was released over the grid where no item took it.
    bool dragSessionUsedForReorder() const { return m_dragSessionUsedForReorder; }
    IconLayer* actionLayer() const { return m_actionLayer; }

private:
    bool startsDragAt(const QPointF& point);
    void startDrag();
    bool draggingSessionWillBegin();
    void draggingSessionMoved();
    void draggingSessionEnded(Qt::DropAction action);
    // The icon with its label, global.
    // Stores the order the drag left, the stacks' too when a stack moved.
    void saveOrder(ManagingGridController& controller) const;
    // A stack moved in one grid moves in the other as well.
    void mirrorOnOtherGrid(ManagingGridController& controller, qsizetype originalIndex, qsizetype newIndex) const;
    QRect actionLayerScreenFrame() const;
    void setActionLayerHidden(bool hidden);
    void cleanUp();

    GridPointerView& m_eventsView;
    QPointer<IconLayer> m_actionLayer;
    QPointF m_mouseDownPoint;
    QTimer m_followTimer;
    bool m_dragInProgress = false;
    bool m_dragSessionUsedForReorder = false;
};
