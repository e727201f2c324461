/*
 * Turns a press on a stack into a system drag and settles what happens to the stack afterwards.
 * Each pointer move is checked against the layer and press point held by the pointer tracker; once
 * the drag qualifies, the state shared through the store is set, the grid's reorder is started and
 * the blocking drag runs. Its result then decides between keeping the stack and handing it to the
 * store for removal.
 */
#include "DropbarDragSource.h"

#include "grid/content/IconLayer.h"
#include "grid/controller/MainGrid.h"
#include "grid/dropbar/DropbarPointerTracker.h"
#include "grid/dropbar/DropbarStacks.h"
#include "grid/dropbar/DropbarStore.h"
#include "grid/events/GridPointerView.h"
#include "grid/strip/ScreenTopDragWindowController.h"
#include "grid/window/GridWindow.h"
#include "platform/core/GeometryHelpers.h"

#include <QDrag>
#include <QGraphicsView>
#include <QMimeData>
#include <QPointer>

DropbarDragSource::DropbarDragSource(DropbarStore& store, DropbarPointerTracker& pointer)
    : m_store(store)
    , m_pointer(pointer)
{
}

// Files and texts can travel together: texts "a" and "b" become "a\nb" beside the URLs. The caller
// owns the result until a QDrag takes it over.
QMimeData* DropbarDragSource::dragData(const QVariantMap& stack)
{
    const QList<QUrl> urls = DropbarStacks::resolvableFileUrls(stack);
    const QStringList texts = DropbarStacks::snippets(stack);
    if (urls.isEmpty() && texts.isEmpty())
        return nullptr;
    auto* data = new QMimeData;
    if (!urls.isEmpty())
        data->setUrls(urls);
    if (!texts.isEmpty())
        data->setText(texts.join(QLatin1Char('\n')));
    return data;
}

QPointF DropbarDragSource::calculateDragImageOrigin(const GridPointerView& view, const IconLayer& layer) const
{
    const QGraphicsView* gridView = view.window()->gridView();
    const QRectF inScene = layer.mapRectToScene(layer.boundingRect());
    return QPointF(gridView->mapFromScene(inScene.topLeft())) - kDragImageOffset;
}

void DropbarDragSource::cleanUp()
{
    m_store.dragState().inProgress = false;
    m_pointer.setActionLayer(nullptr);
    MainGrid::shared().updateLayersDisabledAndUtilities();
}

void DropbarDragSource::mouseDragged(GridPointerView& view, const QPointF& point)
{
    m_pointer.setEventsView(view);
    DropbarDragState& drag = m_store.dragState();
    // Cleared on every move before the drag, so a value found at its end was set while the drag
    // ran.
    drag.noReorderingSave = false;
    IconLayer* layer = m_pointer.actionLayer();
    // A stack whose files are gone cannot be dragged.
    if (layer && layer->shouldShowQuestionMark())
        return;
    // A press at (100, 100) starts a drag at (106, 108), exactly 10 points away, but not yet at
    // (105, 108).
    if (drag.inProgress || !layer
        || GeometryHelpers::distanceBetweenPoints(m_pointer.mouseDownPoint(), point) < kDragThreshold)
        return;
    const qint64 id = layer->gridAction()->aId();
    const qsizetype index = m_store.dropBarIndexWithGridActionId(id);
    if (index == DropbarStore::kNotFound)
        return;
    // A copy, because ids and positions may change while the drag runs; its uuid still finds the
    // stack at the end.
    const QVariantMap stack = m_store.dropbars().at(index).toMap();
    // Built before any drag state changes, so a stack with nothing to carry returns with no
    // cleanup due.
    QMimeData* data = dragData(stack);
    if (!data)
        return;

    drag.inProgress = true;
    view.setCancelEnterGridEditMode(true);
    drag.fromWithinQuillbin = false;
    drag.delayPrepareGridTillGridClose = false;
    drag.lastDropbarIdDraggedFrom = id;
    // The stack leaves its place while dragged, and its plate with it.
    m_pointer.clearDropbarSelection();
    QDrag* qdrag = makeDrag(view, *layer, data);
    MainGrid& main = MainGrid::shared();
    main.updateLayersDisabledAndUtilities();
    // From the pinned grid the stack can still reach an item of the closed main grid.
    if (main.screenTopDragWindowController() && m_pointer.isPinnedGrid() && !main.isGridOpen()) {
        main.screenTopDragWindowController()->showDragWindow();
        main.setGlobalDragInProgress(false);
    }

    // The drag handles events while it runs; should the view be destroyed meanwhile, this turns
    // null and the reorder's end is skipped.
    QPointer<GridPointerView> source(&view);
    const bool reordering = view.dropbarDragWillBegin(point);
    const Qt::DropActions allowed = DropbarStacks::isLocked(stack) ? Qt::DropActions(Qt::CopyAction)
                                                                   : Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    const Qt::DropAction result = qdrag->exec(allowed, Qt::CopyAction);
    draggingEnded(reordering ? source.data() : nullptr, result, DropbarStacks::uuid(stack));
}

QDrag* DropbarDragSource::makeDrag(const GridPointerView& view, IconLayer& layer, QMimeData* data) const
{
    auto* drag = new QDrag(view.window()->gridView()->viewport());
    drag->setMimeData(data);
    drag->setPixmap(QPixmap::fromImage(layer.dragImageWithHighlight(false, true)));
    // The drag starts where the button went down.
    drag->setHotSpot((m_pointer.mouseDownPoint() - calculateDragImageOrigin(view, layer)).toPoint());
    return drag;
}

void DropbarDragSource::draggingEnded(GridPointerView* reorderingView, Qt::DropAction result, const QString& uuid)
{
    // Read before the reorder's end, which resets it.
    const bool droppedInsideTheGrid = m_store.dragState().noReorderingSave;
    bool usedForReorder = false;
    if (reorderingView) {
        reorderingView->dropbarDragEnded(result);
        usedForReorder = reorderingView->dragSessionUsedForReorder();
    }
    cleanUp();
    // A cancelled or refused drag reports IgnoreAction and keeps the stack. The drag state is
    // already reset when the removal begins.
    if (!usedForReorder && !droppedInsideTheGrid && result != Qt::IgnoreAction)
        m_store.removeDraggedOutStack(uuid);
    if (ScreenTopDragWindowController* strip = MainGrid::shared().screenTopDragWindowController())
        strip->mouseUp();
}
