/*
 * Lets an icon be dragged to another place within its section of the grid. A press arms the icon,
 * and a move that goes far enough starts a session; from then on a timer, not the mouse events,
 * moves the floating picture and shifts the icons until the drag ends and the order is saved. The
 * session wraps either a drag run here or a stack's drag run by the Drop Bar, and both share the
 * same begin, move and end steps. The armed icon and the in-progress flag outlast the drop: they
 * are reset when the drag effect calls back to clean up.
 */
#include "GridDragReorder.h"

#include "engine/dispatch/PasteboardTypes.h"
#include "engine/gridaction/GridAction.h"
#include "grid/content/GridLayout.h"
#include "grid/content/IconLayer.h"
#include "grid/content/UtilitiesLayer.h"
#include "grid/controller/MainGrid.h"
#include "grid/controller/ManagingGridController.h"
#include "grid/dropbar/DropbarController.h"
#include "grid/events/DragEffectManager.h"
#include "grid/events/GridPointerView.h"
#include "grid/geometry/ReorderIndex.h"
#include "grid/window/GridWindow.h"

#include <QDrag>
#include <QGraphicsView>
#include <QMimeData>

namespace {

// The picture holds the label under the icon and a margin beside it.
constexpr int kPictureMarginLeft = 7;
constexpr int kPictureMarginRight = 8;
constexpr int kPictureLabelHeight = 30;

} // namespace

GridDragReorder::GridDragReorder(GridPointerView& eventsView)
    : m_eventsView(eventsView)
{
    m_followTimer.setInterval(kFollowInterval);
    connect(&m_followTimer, &QTimer::timeout, this, &GridDragReorder::draggingSessionMoved);
}

void GridDragReorder::mouseDown(const QPointF& point)
{
    m_mouseDownPoint = point;
    auto* icon = qobject_cast<IconLayer*>(m_eventsView.getActiveLayer(point));
    // Until cleanUp() has run, a new press cannot replace the icon of the drag before it.
    if (!icon || m_dragInProgress)
        return;
    // These two items are never armed, so a drag cannot start from them.
    const qint64 id = icon->gridAction()->aId();
    if (id != GridAction::kAddToGridId && id != GridAction::kDropBarId)
        m_actionLayer = icon;
}

void GridDragReorder::mouseUp()
{
    // During a drag the icon stays set, because the end of the session and cleanUp() still need
    // it.
    if (!m_dragInProgress)
        m_actionLayer = nullptr;
}

void GridDragReorder::mouseDragged(const QPointF& point)
{
    // A stack dragged by the Drop Bar runs its own drag, which reports here.
    if (startsDragAt(point) && !DropbarController::sharedDropbarController().dragState().inProgress)
        startDrag();
}

// Not a plain test: when it returns true the drag already counts as in progress, so the caller
// must go on to draggingSessionWillBegin(), which takes that back if the show is refused.
bool GridDragReorder::startsDragAt(const QPointF& point)
{
    if (m_dragInProgress || !m_actionLayer || !ReorderIndex::startsReorder(m_mouseDownPoint, point))
        return false;
    m_dragSessionUsedForReorder = false;
    m_dragInProgress = true;
    // The press has become a drag, so holding it must no longer count as the long press that
    // enters edit mode.
    m_eventsView.setCancelEnterGridEditMode(true);
    return true;
}

// Returns true if the stack's drag also reorders the grid. The timer then runs until
// dropbarDragEnded(), since the drag itself is run by the caller.
bool GridDragReorder::dropbarDragWillBegin(const QPointF& point)
{
    if (startsDragAt(point) && draggingSessionWillBegin()) {
        m_followTimer.start();
        return true;
    }
    // Disarmed: the moves after the stack's drag start no reorder of their own.
    if (!m_dragInProgress)
        m_actionLayer = nullptr;
    return false;
}

void GridDragReorder::dropbarDragEnded(Qt::DropAction action)
{
    m_followTimer.stop();
    draggingSessionEnded(action);
}

void GridDragReorder::startDrag()
{
    if (!draggingSessionWillBegin())
        return;
    auto* mimeData = new QMimeData;
    // The type alone marks the drag; its data is empty.
    mimeData->setData(PasteboardTypes::kActionPboardType, QByteArray());
    auto* drag = new QDrag(m_eventsView.window()->gridView()->viewport());
    drag->setMimeData(mimeData);
    // The picture is the floating window's; the drag's own is a transparent point.
    QPixmap point(1, 1);
    point.fill(Qt::transparent);
    drag->setPixmap(point);
    m_followTimer.start();
    // Blocks until the drop or cancel. The timer keeps firing in the drag's own event loop, and
    // those ticks do the reordering.
    const Qt::DropAction action = drag->exec(Qt::MoveAction);
    m_followTimer.stop();
    draggingSessionEnded(action);
}

bool GridDragReorder::draggingSessionWillBegin()
{
    const QGraphicsView* view = m_eventsView.window()->gridView();
    DragEffectManager::Show show;
    show.startPoint = view->viewport()->mapToGlobal(m_mouseDownPoint.toPoint());
    show.dragItemStartFrame = actionLayerScreenFrame();
    show.highlightedImage = m_actionLayer->dragImageWithHighlight(true, true);
    show.nonHighlightedImage = m_actionLayer->dragImageWithHighlight(false, true);
    // False for a drag from startDrag(), which mouseDragged() calls only while this flag is off.
    show.showDragImageOnlyDuringSlideback = DropbarController::sharedDropbarController().dragState().inProgress;
    show.slideBack = true;
    // The effect keeps this callback beyond the call, so the guarded pointer covers the case that
    // this object is destroyed first.
    show.cleanUp = [reorder = QPointer(this)] {
        if (reorder)
            reorder->cleanUp();
    };
    // After a refusal the icon stays armed, so a later mouse move can try again;
    // dropbarDragWillBegin() disarms it instead.
    if (!DragEffectManager::shared().startDragShow(std::move(show))) {
        m_dragInProgress = false;
        return false;
    }
    // Hidden only after its frame and both pictures were taken and the show has started, so a
    // refused show leaves the icon visible.
    setActionLayerHidden(true);
    return true;
}

void GridDragReorder::draggingSessionMoved()
{
    DragEffectManager& effect = DragEffectManager::shared();
    effect.updatePosition();
    ManagingGridController& controller = m_eventsView.controller();
    GridLayout* layout = controller.gridLayout();
    if (!layout || !m_actionLayer)
        return;
    // The candidates are built in the order of this list, so an index means the same place in
    // both.
    const QList<IconLayer*> layers = layout->sectionLayers(m_actionLayer);
    const QGraphicsView* view = m_eventsView.window()->gridView();
    QList<ReorderIndex::Candidate> candidates;
    for (IconLayer* layer : layers) {
        candidates.append({layer->mapRectToScene(layer->boundingRect()), layer->startsRow(), layer->endsRow()});
    }
    // The picture's corner goes from global to viewport to scene coordinates, to be compared with
    // the candidates.
    const QRect picture = effect.dragWindowRect();
    const QRectF pictureInScene(view->mapToScene(view->viewport()->mapFromGlobal(picture.topLeft())),
                                QSizeF(picture.size()));
    const int index
        = ReorderIndex::newIndex(candidates, layers.indexOf(m_actionLayer), pictureInScene, view->viewport()->width());
    const int category = int(m_actionLayer->gridAction()->category());
    const qsizetype originalIndex = layers.indexOf(m_actionLayer);
    // Most ticks can end here: the layout is touched only when the allowed index differs from the
    // present one.
    if (!ReorderIndex::isAllowed(index, category, controller.isSecondaryGrid()) || index == originalIndex)
        return;
    layout->reorderActions(m_actionLayer, index);
    if (category == GridAction::kSpecialItemsCategory)
        mirrorOnOtherGrid(controller, originalIndex, index);
}

// The main grid's Drop Bar section starts with "Add to Grid", which the pinned grid has not.
void GridDragReorder::mirrorOnOtherGrid(ManagingGridController& controller,
                                        qsizetype originalIndex,
                                        qsizetype newIndex) const
{
    MainGrid& main = controller.mainGridController();
    // For example, a move from 0 to 2 on the pinned grid becomes 1 to 3 on the main grid, and 3 to
    // 1 on the main grid becomes 2 to 0 on the pinned one.
    if (controller.isSecondaryGrid()) {
        if (GridLayout* layout = main.gridLayout())
            layout->makeReorderingChange(originalIndex + 1, newIndex + 1);
    } else if (ManagingGridController* pinned = main.secondaryGridController(); pinned && pinned->gridLayout()) {
        pinned->gridLayout()->makeReorderingChange(originalIndex - 1, newIndex - 1);
    }
}

void GridDragReorder::draggingSessionEnded(Qt::DropAction action)
{
    // Ending over the grid with no item taking the drag is what makes it a reorder.
    if (m_eventsView.unHandledEventsViewDragInProgress())
        m_dragSessionUsedForReorder = true;
    DragEffectManager& effect = DragEffectManager::shared();
    // The icon may have changed places during the drag, so the picture must slide back to where it
    // is now. This and the slide-back choice have to come before endDragShow().
    if (m_actionLayer)
        effect.updateDragItemStartFrame(actionLayerScreenFrame());
    // A stack that went to another program does not come back.
    if (action != Qt::IgnoreAction && !m_eventsView.unHandledEventsViewDragInProgress())
        effect.setSlideBack(false);
    effect.endDragShow();

    ManagingGridController& controller = m_eventsView.controller();
    DropbarController& dropbar = DropbarController::sharedDropbarController();
    // A drop on an item used what was dragged: the order it passed through is not stored.
    if (dropbar.dragState().noReorderingSave)
        dropbar.dragState().noReorderingSave = false;
    else
        saveOrder(controller);
    // The drag took the focus from the grid window; it gets it back for the keys, unless it closed
    // during the drag: a closed grid must hold no keys.
    GridWindow* window = m_eventsView.window();
    if (window && (controller.isGridOpen() || !window->holdsKeysItself()))
        window->takeKeyboard();
}

void GridDragReorder::saveOrder(ManagingGridController& controller) const
{
    GridLayout* layout = controller.gridLayout();
    if (layout)
        layout->saveGridActionPositions();
    // The stacks' order lives with the Drop Bar, not in the grid database.
    if (layout && m_actionLayer && m_actionLayer->gridAction()->category() == GridAction::kSpecialItemsCategory)
        DropbarController::sharedDropbarController().saveStackOrder(layout->dropBarSectionActions());
}

QRect GridDragReorder::actionLayerScreenFrame() const
{
    const QGraphicsView* view = m_eventsView.window()->gridView();
    const QRectF icon = m_actionLayer->mapRectToScene(m_actionLayer->boundingRect());
    const QRect inView = view->mapFromScene(icon).boundingRect();
    // An icon of 64 x 64 at (100, 50) gives a picture of 79 x 94 at (93, 50).
    const QRect picture = inView.adjusted(-kPictureMarginLeft, 0, kPictureMarginRight, kPictureLabelHeight);
    return QRect(view->viewport()->mapToGlobal(picture.topLeft()), picture.size());
}

void GridDragReorder::setActionLayerHidden(bool hidden)
{
    if (!m_actionLayer)
        return;
    m_actionLayer->setHidden(hidden);
    if (UtilitiesLayer* utilities = m_actionLayer->utilitiesLayer())
        utilities->setHidden(hidden);
}

// Runs as the effect's callback. The icon is shown again first, because setActionLayerHidden()
// does nothing once the pointer is cleared.
void GridDragReorder::cleanUp()
{
    setActionLayerHidden(false);
    m_actionLayer = nullptr;
    m_dragInProgress = false;
}
