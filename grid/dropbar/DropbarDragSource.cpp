#include "DropbarDragSource.h"

#include "grid/content/IconLayer.h"
#include "grid/controller/GridController.h"
#include "grid/dropbar/DropbarController.h"
#include "grid/dropbar/DropbarPointerTracker.h"
#include "grid/dropbar/DropbarStacks.h"
#include "grid/events/EventsView.h"
#include "grid/events/GridDragReorder.h"
#include "grid/strip/ScreenTopDragWindowController.h"
#include "grid/window/GridWindow.h"
#include "platform/core/GeometryHelpers.h"

#include <QDrag>
#include <QGraphicsView>
#include <QMimeData>
#include <QPointer>

DropbarDragSource::DropbarDragSource(DropbarController& controller, DropbarPointerTracker& pointer)
    : m_controller(controller)
    , m_pointer(pointer)
{
}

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

QPointF DropbarDragSource::calculateDragImageOrigin(const EventsView& view, const IconLayer& layer) const
{
    const QGraphicsView* gridView = view.window()->gridView();
    const QRectF inScene = layer.mapRectToScene(layer.boundingRect());
    return QPointF(gridView->mapFromScene(inScene.topLeft())) - kDragImageOffset;
}

void DropbarDragSource::mouseDragged(EventsView& view, const QPointF& point)
{
    m_pointer.setEventsView(view);
    m_controller.setNoReorderingSave(false);
    IconLayer* layer = m_pointer.actionLayer();
    // A stack whose files are gone cannot be dragged.
    if (layer && layer->shouldShowQuestionMark())
        return;
    if (m_controller.dragInProgress() || !layer
        || GeometryHelpers::distanceBetweenPoints(m_pointer.mouseDownPoint(), point) < kDragThreshold)
        return;
    const qint64 id = layer->gridAction()->aId();
    const qsizetype index = m_controller.dropBarIndexWithGridActionId(id);
    if (index == DropbarStore::kNotFound)
        return;
    const QVariantMap stack = m_controller.dropbars().at(index).toMap();
    QMimeData* data = dragData(stack);
    if (!data)
        return;

    m_controller.setDragInProgress(true);
    view.setCancelEnterGridEditMode(true);
    m_controller.setLastDragFromWithinQuillbin(false);
    m_controller.setDelayPrepareGridTillGridClose(false);
    m_controller.setLastDropbarIdDraggedFrom(id);
    // The stack leaves its place while dragged, and its plate with it.
    m_pointer.clearDropbarSelection();
    QDrag* drag = makeDrag(view, *layer, data);
    GridController* controller = GridController::getGridController();
    if (controller) {
        controller->updateLayersDisabledAndUtilities();
        // From the pinned grid the stack can still reach an item of the closed main grid.
        if (controller->screenTopDragWindowController() && m_pointer.isPinnedGrid() && !controller->isGridOpen()) {
            controller->screenTopDragWindowController()->showDragWindow();
            controller->setGlobalDragInProgress(false);
        }
    }

    QPointer<EventsView> source(&view);
    const bool reordering = view.gridDragReorder().dropbarDragWillBegin(point);
    const Qt::DropActions allowed = DropbarStacks::isLocked(stack) ? Qt::DropActions(Qt::CopyAction)
                                                                   : Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    const Qt::DropAction result = drag->exec(allowed, Qt::CopyAction);
    draggingEnded(reordering ? source.data() : nullptr, result, DropbarStacks::uuid(stack));
}

QDrag* DropbarDragSource::makeDrag(const EventsView& view, IconLayer& layer, QMimeData* data) const
{
    auto* drag = new QDrag(view.window()->gridView()->viewport());
    drag->setMimeData(data);
    drag->setPixmap(QPixmap::fromImage(layer.dragImageWithHighlight(false, true)));
    // The drag starts where the button went down.
    drag->setHotSpot((m_pointer.mouseDownPoint() - calculateDragImageOrigin(view, layer)).toPoint());
    return drag;
}

void DropbarDragSource::draggingEnded(EventsView* reorderingView, Qt::DropAction result, const QString& uuid)
{
    // Read before the reorder's end, which resets it.
    const bool droppedInsideTheGrid = m_controller.noReorderingSave();
    bool usedForReorder = false;
    if (reorderingView) {
        reorderingView->gridDragReorder().dropbarDragEnded(result);
        usedForReorder = reorderingView->gridDragReorder().dragSessionUsedForReorder();
    }
    m_controller.cleanUp();
    if (!usedForReorder && !droppedInsideTheGrid && result != Qt::IgnoreAction)
        m_controller.removeDraggedOutStack(uuid);
    GridController* controller = GridController::getGridController();
    if (controller && controller->screenTopDragWindowController())
        controller->screenTopDragWindowController()->mouseUp();
}
