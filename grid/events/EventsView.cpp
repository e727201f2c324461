/*
 * Turns the mouse, drag and key events of one grid window into highlighting, running items, drops,
 * reordering, edit mode and closing. Everything enters through eventFilter, which hands viewport
 * events to the mouse and drag methods and window events to the key handling. The methods share
 * m_lastActiveLayer: a press or a drag move stores the layer it found, and the later release or
 * drop acts on that layer instead of the one under the pointer. Work put off through the
 * scheduler, such as the long press and the closing of the grid, checks the flags again when it
 * runs.
 */
#include "EventsView.h"

#include "engine/NotificationNames.h"
#include "engine/catalogue/ActionFile.h"
#include "engine/dispatch/DragAcceptance.h"
#include "engine/dispatch/DragPasteboard.h"
#include "engine/dispatch/PasteboardTypes.h"
#include "engine/notifications/NotificationController.h"
#include "engine/timing/DelayScheduler.h"
#include "grid/content/GridIconStates.h"
#include "grid/content/GridLayout.h"
#include "grid/content/IconLayer.h"
#include "grid/content/LayerButton.h"
#include "grid/content/UtilitiesLayer.h"
#include "grid/controller/GridServicesActivation.h"
#include "grid/controller/MainGrid.h"
#include "grid/controller/ManagingGridController.h"
#include "grid/dropbar/DropbarController.h"
#include "grid/dropbar/DropbarDragSource.h"
#include "grid/dropbar/DropbarPointerTracker.h"
#include "grid/events/DropBorderLayer.h"
#include "grid/events/GridDragReorder.h"
#include "grid/events/GridKeyTrigger.h"
#include "grid/events/KeyModifierBadge.h"
#include "grid/status/GridStatusMessageController.h"
#include "grid/window/GridWindow.h"
#include "platform/core/GeometryHelpers.h"
#include "platform/core/Logging.h"
#include "platform/core/NotificationCenter.h"
#include "platform/widgets/DragTargetGeometry.h"
#include "platform/widgets/ServerWindowGeometry.h"

#include <QCursor>
#include <QDragEnterEvent>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>

namespace {

const QStringList kMoveTypes {QStringLiteral("Move Files"), QStringLiteral("Rename & Move Files")};
const QStringList kCopyTypes {QStringLiteral("Copy Files"), QStringLiteral("Rename & Copy Files")};
// A right click this far above or below the Drop Bar section's icons still means the Drop Bar item.
constexpr qreal kDropBarBandAbove = 10;
constexpr qreal kDropBarBandBelow = 50;

// Accepts null and then does nothing, so callers can pass m_lastActiveLayer without checking it.
void setLayerHighlighted(Layer* layer, bool highlighted)
{
    if (auto* icon = qobject_cast<IconLayer*>(layer))
        icon->setHighlighted(highlighted);
    else if (layer)
        layer->setHighlighted(highlighted);
}

bool isIcon(const Layer* layer)
{
    return qobject_cast<const IconLayer*>(layer) != nullptr;
}

bool isButton(const Layer* layer)
{
    return qobject_cast<const LayerButton*>(layer) != nullptr;
}

// This gate looks at format names alone. Whether a given item takes the drag is decided at every
// move in draggingUpdated.
bool acceptsDragTypes(const QMimeData& mimeData)
{
    const QStringList formats = mimeData.formats();
    return DragAcceptance::typesMeet(formats, DragAcceptance::validFileDragTypes())
        || DragAcceptance::typesMeet(formats, DragAcceptance::validTextDragTypes())
        || formats.contains(PasteboardTypes::kActionPboardType);
}

bool isReorderDrag(const QDropEvent& event)
{
    return event.mimeData()->hasFormat(PasteboardTypes::kActionPboardType);
}

} // namespace

EventsView::EventsView(ManagingGridController& controller, GridWindow* window, QObject* parent)
    : GridPointerView(parent)
    , m_controller(controller)
    , m_window(window)
    , m_gridDragReorder(std::make_unique<GridDragReorder>(*this))
    , m_keyTrigger(std::make_unique<GridKeyTrigger>(controller.mainGridController(), m_eventsHandler))
{
    m_expandSpecialActionsWaitTimer.setSingleShot(true);
    m_expandSpecialActionsWaitTimer.setInterval(kExpandSpecialActionsDelay);
    connect(&m_expandSpecialActionsWaitTimer, &QTimer::timeout, this, &EventsView::expandSpecialActionsWaitComplete);
    QWidget* viewport = window->gridView()->viewport();
    window->gridView()->setAcceptDrops(true);
    viewport->setAcceptDrops(true);
    // Without tracking, Qt reports moves only while a button is held, and the hover handling in
    // mouseMoved would not run.
    viewport->setMouseTracking(true);
    // Mouse and drag events go to the viewport and keys are watched on the window, hence two
    // filters. eventFilter tells them apart by the watched object.
    viewport->installEventFilter(this);
    window->installEventFilter(this);
    DragTargetGeometry::install();
}

// Defined here, where GridDragReorder and GridKeyTrigger are complete types, which their unique
// pointers need in order to delete them.
EventsView::~EventsView() = default;

MainGrid& EventsView::mainController()
{
    return m_controller.mainGridController();
}

bool EventsView::dropbarDragWillBegin(const QPointF& viewPoint)
{
    return m_gridDragReorder->dropbarDragWillBegin(viewPoint);
}

void EventsView::dropbarDragEnded(Qt::DropAction result)
{
    m_gridDragReorder->dropbarDragEnded(result);
}

bool EventsView::dragSessionUsedForReorder() const
{
    return m_gridDragReorder->dragSessionUsedForReorder();
}

// Finds the layer the user means at a point in viewport coordinates: a button itself, the icon
// whose direct child was hit, the owner of a utilities layer, or else the layer hit. Null when the
// window is gone or nothing is there.
Layer* EventsView::getActiveLayer(const QPointF& viewPoint) const
{
    if (!m_window)
        return nullptr;
    const QGraphicsView* view = m_window->gridView();
    Layer* hit = Layer::layerAt(view->scene(), view->mapToScene(viewPoint.toPoint()));
    if (auto* utilities = qobject_cast<UtilitiesLayer*>(hit))
        return utilities->hitOwner() ? utilities->hitOwner() : hit;
    // A button inside an icon is kept as the hit, so it can be pressed apart from the icon. The
    // step up is one level: a layer nested deeper is returned as it is.
    if (hit && !isButton(hit)) {
        if (auto* icon = qobject_cast<IconLayer*>(hit->parentObject()))
            return icon;
    }
    return hit;
}

// Returning true ends the event here, so the graphics view does not handle it as well; false lets
// it go on to its widget.
bool EventsView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window) {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Alt) {
                // A held key repeats its press and release events; skipping the repeats keeps edit
                // mode from being switched over and over.
                if (!key->isAutoRepeat())
                    enterOrExitGridEditMode(event->type() == QEvent::KeyPress);
                return false;
            }
            // The modifiers must be Ctrl and nothing else; any other combination goes on to the
            // key trigger.
            if (m_controller.isSecondaryGrid() && event->type() == QEvent::KeyPress && key->key() == Qt::Key_W
                && key->modifiers() == Qt::ControlModifier && m_controller.isGridOpen()) {
                m_controller.closeGrid();
                return true;
            }
            return event->type() == QEvent::KeyPress && m_keyTrigger->keyDown(*key);
        }
        return false;
    }
    switch (event->type()) {
    case QEvent::DragEnter:
        draggingEntered(static_cast<QDragEnterEvent*>(event));
        return true;
    case QEvent::DragMove:
        draggingUpdated(static_cast<QDragMoveEvent*>(event));
        return true;
    case QEvent::DragLeave:
        draggingExited();
        return true;
    case QEvent::Drop:
        performDragOperation(static_cast<QDropEvent*>(event));
        return true;
    case QEvent::MouseButtonPress:
    // Qt sends a double click in place of the second press, so without this case the second of two
    // fast clicks would be a release without a press.
    case QEvent::MouseButtonDblClick:
        mouseDown(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseMove:
        // A move event names no button of its own, so the held buttons are read. A move with just
        // the right button down counts as hovering.
        if (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton)
            mouseDragged(static_cast<QMouseEvent*>(event));
        else
            mouseMoved(static_cast<QMouseEvent*>(event)->position());
        return true;
    case QEvent::Leave:
        DropbarController::sharedDropbarController().pointer().setCurrentHoveredItem();
        return false;
    case QEvent::MouseButtonRelease:
        mouseUp(static_cast<QMouseEvent*>(event));
        return true;
    default:
        return false;
    }
}

void EventsView::draggingEntered(QDragEnterEvent* event)
{
    // Refused before any state is changed, so the flags below describe accepted drags.
    if (!acceptsDragTypes(*event->mimeData())) {
        event->ignore();
        return;
    }
    m_copyActivated = false;
    m_dragInProgress = true;
    m_unHandledEventsViewDragInProgress = false;
    // A reorder drag offers nothing to the icons: none is dimmed for it.
    if (GridLayout* layout = m_controller.gridLayout(); layout && !isReorderDrag(*event)) {
        // The source is null for a drag that began in another program. That is how drags from
        // within and from outside are told apart in all the drag methods.
        GridIconStates::updateLayersDisabledForDrag(layout->editableActionLayers(),
                                                    DragPasteboard::referencing(*event->mimeData()),
                                                    event->source() != nullptr);
    }
    event->setDropAction(isReorderDrag(*event) ? Qt::MoveAction : Qt::CopyAction);
    event->accept();
}

// Runs at every move of a drag. It undoes the decorations of the previous move, works out what a
// drop here would do, and decorates again. The drop reads its results: m_lastActiveLayer,
// m_willHandleItems, m_currentKeyModifier and m_copyActivated.
void EventsView::draggingUpdated(QDragMoveEvent* event)
{
    Layer* hovered = getActiveLayer(event->position());
    setLayerHighlighted(m_lastActiveLayer, false);
    removeDropBorder();
    m_willHandleItems = false;
    if (hovered != m_lastActiveLayer)
        KeyModifierBadge::removeModifier(m_lastActiveLayer);
    // At this point the modifier is still the one found at an earlier move; handleKeyModifiers
    // refreshes it further down.
    if (m_currentKeyModifier.isEmpty())
        KeyModifierBadge::removeModifier(hovered);

    // Both feed m_copyActivated at the end. A copy item sets it at once; a move item sets it when
    // files are dragged and the source offers copying and nothing else. With a source that offers
    // copy and move, a move item leaves it false.
    bool moveKind = false;
    bool copyKind = false;
    auto* icon = qobject_cast<IconLayer*>(hovered);
    if (icon && DragAcceptance::canHandleDragForAction(*icon->gridAction(), *event)) {
        const GridAction& action = *icon->gridAction();
        handleKeyModifiers(action, icon);
        icon->setHighlighted(true);
        m_willHandleItems = true;
        updateDropBarHint(action, hovered, event->source() != nullptr);
        moveKind = kMoveTypes.contains(action.type())
            && event->mimeData()->formats().contains(PasteboardTypes::kFileURLType);
        copyKind = kCopyTypes.contains(action.type());
    }
    // On the pinned grid a drag from another program that is over no icon is redirected to the
    // first item, which then becomes m_lastActiveLayer and receives the drop. Over an icon, the
    // answer worked out above stands.
    if (m_controller.isSecondaryGrid() && !event->source()) {
        showDropBorder();
        if (!icon) {
            hovered = pinnedDropBarItem();
            const GridLayout* layout = m_controller.gridLayout();
            // The first item lights up when it is the sole one; with more items in the grid the
            // border alone marks the target.
            if (hovered && layout && layout->editableActionLayers().size() == 1)
                setLayerHighlighted(hovered, true);
            m_willHandleItems = hovered != nullptr;
        }
    }

    if (hovered && hovered->name() == GridLayout::kSpecialActionsToggleName) {
        // A running timer is not started again by further moves, so the wait counts from the first
        // move over the toggle. Moving to another layer cancels it.
        if (mainController().specialActionsSectionHidden() && !m_expandSpecialActionsWaitTimer.isActive())
            m_expandSpecialActionsWaitTimer.start();
    } else {
        cancelSpecialActionsWait();
    }

    // Stored this late because the badge and the Drop Bar hint above compare the new layer with
    // the previous one.
    m_lastActiveLayer = hovered;
    m_unHandledEventsViewDragInProgress = !m_willHandleItems;
    if (isReorderDrag(*event)) {
        // Accepted over the whole grid, even where no item takes it, so that the release arrives
        // as a drop.
        event->setDropAction(Qt::MoveAction);
    } else if (!m_willHandleItems && !event->source()) {
        // Another program learns that a drop here would do nothing, so that it keeps what it drags.
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
        return;
    } else {
        // Files are only ever copied from other programs; a move action may still move them itself.
        m_copyActivated = copyKind || (moveKind && event->possibleActions() == Qt::CopyAction);
        // A drag from within that no item takes also ends up here. It is accepted for now, and
        // performDragOperation turns it down unless a reorder is running.
        event->setDropAction(Qt::CopyAction);
    }
    event->accept();
}

// Over the Drop Bar item or a stack, a drag from another program learns that Alt pops the Drop Bar
// out; the hint goes when the drag moves on to another kind of item.
void EventsView::updateDropBarHint(const GridAction& action, Layer* hovered, bool fromWithinQuillbin)
{
    // Called just for an item that takes the drag, so moving onto an empty part of the grid leaves
    // the hint up. The flag keeps the message from being shown again at every move.
    if (action.type() == GridAction::kDropBarFilesType) {
        if (!m_dropBarStatusMessageShown && !fromWithinQuillbin && !mainController().isSecondaryGridVisible()) {
            GridStatusMessageController::sharedGridStatusMessageController().showDropBarStatusMessage(
                tr("Hold Alt to pop out Drop Bar"));
            m_dropBarStatusMessageShown = true;
        }
    } else if (hovered != m_lastActiveLayer) {
        hideDropBarHint();
    }
}

void EventsView::hideDropBarHint()
{
    GridStatusMessageController::sharedGridStatusMessageController().hideDropBarStatusMessage();
    m_dropBarStatusMessageShown = false;
}

void EventsView::handleKeyModifiers(const GridAction& action, Layer* icon)
{
    const ActionFilePtr actionFile = action.actionFile();
    // The keyboard is asked directly, because the state Qt gathers from key events can be out of
    // date while a drag runs.
    m_currentKeyModifier = KeyModifierBadge::modifierFor(actionFile.get(), QGuiApplication::queryKeyboardModifiers());
    if (!m_currentKeyModifier.isEmpty())
        KeyModifierBadge::addModifier(KeyModifierBadge::glyphFor(m_currentKeyModifier), icon);
}

void EventsView::removeDragDecorations()
{
    // Leaves m_lastActiveLayer and the results of the last move in place, since
    // performDragOperation reads them after calling this.
    KeyModifierBadge::removeModifier(m_lastActiveLayer);
    setLayerHighlighted(m_lastActiveLayer, false);
    removeDropBorder();
    m_controller.updateLayersDisabledAndUtilities();
}

void EventsView::showDropBorder()
{
    Layer* background = m_controller.gridBackground();
    // Made once and owned by the background as its parent; with no background there is no border.
    if (!m_borderSublayer && background)
        m_borderSublayer = new DropBorderLayer(background);
}

void EventsView::removeDropBorder()
{
    delete m_borderSublayer;
}

IconLayer* EventsView::pinnedDropBarItem() const
{
    // The first editable item of the pinned grid is taken to be the Drop Bar item. Null while
    // there is no layout or it holds no items.
    const GridLayout* layout = m_controller.gridLayout();
    return layout && !layout->editableActionLayers().isEmpty() ? layout->editableActionLayers().constFirst() : nullptr;
}

void EventsView::draggingExited()
{
    removeDragDecorations();
    cancelSpecialActionsWait();
    m_copyActivated = false;
    m_dragInProgress = false;
    // The hint itself stays until the next hide.
    m_dropBarStatusMessageShown = false;
    m_unHandledEventsViewDragInProgress = false;
    // A program whose drop the grid declined ends its drag with a leave while the pointer is still
    // over the grid: that is a drop on the grid, not a drag that went away, and the grid stays open.
    if (m_window && m_window->isVisible() && ServerWindowGeometry::of(*m_window).contains(QCursor::pos()))
        return;
    // This just schedules the closing. If the drag comes back before the delay is over,
    // draggingEntered sets m_dragInProgress again and the grid stays open.
    collapseGrid();
}

void EventsView::performDragOperation(QDropEvent* event)
{
    cancelSpecialActionsWait();
    removeDragDecorations();
    m_dragInProgress = false;
    hideDropBarHint();
    // Relies on the answer of the last drag move and does no new hit test. Asking isIcon as well
    // covers a layer that is no longer there, and makes the cast below valid.
    if (!m_willHandleItems || !isIcon(m_lastActiveLayer)) {
        // A reorder drag released over the grid is taken; anything else dropped on nothing is not.
        if (m_gridDragReorder->dragInProgress())
            event->acceptProposedAction();
        else
            event->ignore();
        return;
    }
    const GridActionPtr action = static_cast<IconLayer*>(m_lastActiveLayer.data())->gridAction();
    const bool fromWithinQuillbin = event->source() != nullptr;
    // Another program's data can be read only while its drop lasts: it is read before the drop is
    // taken, so that a program that handed nothing over is not told its items were copied.
    const DragPasteboard pasteboard = DragPasteboard::withMimeData(*event->mimeData());
    if (!fromWithinQuillbin && !pasteboard.holdsData()) {
        refuseEmptyDrop(*action, event);
        return;
    }
    // A stack dropped on an item was used, not reordered: its drag's end stores no order.
    if (fromWithinQuillbin)
        DropbarController::sharedDropbarController().dragState().noReorderingSave = true;
    // The modifier and the copy flag are handed over first, because performActionDrag does not
    // take them as arguments.
    m_eventsHandler.setKeyModifier(m_currentKeyModifier);
    m_eventsHandler.setCopyActivated(m_copyActivated);
    event->setDropAction(Qt::CopyAction);
    event->accept();
    m_eventsHandler.performActionDrag(action, pasteboard, fromWithinQuillbin);
}

void EventsView::refuseEmptyDrop(const GridAction& action, QDropEvent* event)
{
    // Tells the source that nothing was taken, so it has no reason to remove its items.
    event->setDropAction(Qt::IgnoreAction);
    event->ignore();
    // Both arguments go into one arg() call, which fills the places in a single pass: an item name
    // that contains "%2" is printed as it is.
    qCWarning(lcGrid).noquote() << QStringLiteral("Nothing was dropped on \"%1\": the program the drag came from "
                                                  "handed over none of the %2 it offered")
                                       .arg(action.name(), event->mimeData()->formats().join(QStringLiteral(", ")));
    NotificationController::shared().sendFailureNotificationWithTitle(
        tr("Nothing Dropped on “%1”").arg(action.name()),
        tr("The program the items were dragged from did not hand them over. Try dragging them again."), action.icon());
}

void EventsView::cancelSpecialActionsWait()
{
    m_expandSpecialActionsWaitTimer.stop();
}

void EventsView::expandSpecialActionsWaitComplete()
{
    // The section may have been opened another way during the wait, and toggling it then would
    // hide it again.
    if (!mainController().specialActionsSectionHidden())
        return;
    DelayScheduler::shared().schedule(std::chrono::milliseconds(0), this, [this] {
        mainController().toggleSpecialActionsSection();
        m_expandedSpecialActionsViaDrag = true;
    });
}

void EventsView::mouseDown(QMouseEvent* event)
{
    // Left click with Meta stands in for a right click, so it must be caught before the press can
    // arm a long press or a reorder.
    if (event->button() == Qt::RightButton
        || (event->button() == Qt::LeftButton && event->modifiers().testFlag(Qt::MetaModifier))) {
        rightMouseDown(event);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    handleMouseDown(event->position());
    m_gridDragReorder->mouseDown(event->position());
    DropbarController::sharedDropbarController().mouseDown(*this, event->position());
}

// Lights the pressed item and arms what may follow: a long press on an icon, or moving the pinned
// window when the press hits neither an icon nor a button.
void EventsView::handleMouseDown(const QPointF& point)
{
    if (!isPinButtonLit(m_lastActiveLayer))
        setLayerHighlighted(m_lastActiveLayer, false);
    Layer* hovered = getActiveLayer(point);
    if (auto* icon = qobject_cast<IconLayer*>(hovered)) {
        // The light is more than decoration: mouseUp runs an item only if it is still highlighted,
        // so an item that takes no click is left unlit.
        if (DragAcceptance::canHandleClickForAction(*icon->gridAction()))
            icon->setHighlighted(true);
        const qint64 id = icon->gridAction()->aId();
        // At most one call is pending. A press made before it has run schedules nothing and leaves
        // the cancel flag as the last release set it, so a quick double click does not enter edit
        // mode.
        if (!m_waitingForEnterGridEditMode && id != GridAction::kAddToGridId && id != GridAction::kDropBarId) {
            // Never withdrawn: a release or a move disarms it through the flag.
            DelayScheduler::shared().schedule(kLongPressDelay, this, [this] { enterGridEditMode(); });
            m_waitingForEnterGridEditMode = true;
            m_cancelEnterGridEditMode = false;
            m_enteredGridEditMode = false;
            m_mouseDownPoint = point;
        }
    } else if (isButton(hovered)) {
        hovered->setHighlighted(true);
    }
    // Cleared at every press, because mouseDragged takes a set value to mean that the window is
    // being moved.
    m_initialMouseLocationInScreen.reset();
    if (!isIcon(hovered) && !isButton(hovered) && m_controller.isSecondaryGrid() && m_window) {
        // The pointer is read from the server: the window moves under it, and event positions lag.
        m_initialMouseLocationInScreen = QCursor::pos();
        m_initialWindowOrigin = m_window->geometry().topLeft();
    }
    m_lastActiveLayer = hovered;
}

// The pin shows whether the pinned grid is there, not whether it is pressed.
bool EventsView::isPinButtonLit(const Layer* layer) const
{
    // Null and layers of other kinds give false. The callers use this to leave the pin's light
    // alone.
    const auto* button = qobject_cast<const LayerButton*>(layer);
    return button && button->isGridLockButton() && m_controller.mainGridController().isSecondaryGridVisible();
}

void EventsView::enterGridEditMode()
{
    // Runs when the long-press delay is over, whether or not the button is still down. A release,
    // a move beyond the slop or a running reorder makes it do nothing; otherwise
    // m_enteredGridEditMode keeps the coming release from running the item.
    if (!m_cancelEnterGridEditMode && !m_gridDragReorder->dragInProgress()) {
        m_enteredGridEditMode = true;
        NotificationCenter::defaultCenter().post(NotificationNames::kEnterGridEditMode);
    }
    // Cleared in both cases, or no later press could arm the long press again.
    m_waitingForEnterGridEditMode = false;
}

void EventsView::mouseDragged(QMouseEvent* event)
{
    if (m_initialMouseLocationInScreen) {
        m_isDragging = true;
        // Measured from the press, not from the last move, so errors do not add up. With the
        // window at (400, 300), the press at (450, 320) and the pointer now at (480, 310), the
        // window goes to (430, 290).
        m_controller.moveWindowToPoint(m_initialWindowOrigin + QCursor::pos() - *m_initialMouseLocationInScreen);
        return;
    }
    Layer* hovered = getActiveLayer(event->position());
    Layer* last = m_lastActiveLayer;
    // The pressed item goes dark here and is lit again below if the pointer is still on it. As
    // m_lastActiveLayer does not change during the drag, sliding off and releasing runs nothing,
    // while sliding back makes the item ready again.
    if ((isButton(last) || isIcon(last)) && last->highlighted() && !isPinButtonLit(last))
        setLayerHighlighted(last, false);
    // The pressed item stays lit only while the pointer is over it.
    if (hovered == last
        && (isButton(hovered)
            || (isIcon(hovered)
                && DragAcceptance::canHandleClickForAction(*static_cast<IconLayer*>(hovered)->gridAction()))))
        setLayerHighlighted(hovered, true);
    // Once the pointer has gone beyond the slop the long press stays cancelled, even if the
    // pointer returns to where it was pressed.
    if (GeometryHelpers::distanceBetweenPoints(m_mouseDownPoint, event->position()) > kLongPressSlop)
        m_cancelEnterGridEditMode = true;
    DropbarController::sharedDropbarController().dragSource().mouseDragged(*this, event->position());
    m_gridDragReorder->mouseDragged(event->position());
}

// Completes a press by the layer that was pressed and its light, which mouseDragged keeps in step
// with the pointer.
void EventsView::mouseUp(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        unhighlightLastActiveLayer();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    m_initialMouseLocationInScreen.reset();
    // A press that moved the window ends here; further down it would count as a click on the empty
    // grid. A press there without a move goes on and does count as one.
    if (std::exchange(m_isDragging, false))
        return;
    // Disarms a long press that has not fired yet.
    m_cancelEnterGridEditMode = true;
    Layer* last = m_lastActiveLayer;
    if (isIcon(last) && last->highlighted()) {
        setLayerHighlighted(last, false);
        // After a long press the release just ends the gesture, and the item is not run.
        if (!m_enteredGridEditMode)
            runItem(static_cast<IconLayer*>(last)->gridAction());
    } else if (isButton(last) && last->highlighted()) {
        auto* button = static_cast<LayerButton*>(last);
        // The pin is left out because its light follows the pinned grid, not the press.
        if (button->unhighlightsOnMouseUp() && !button->isGridLockButton())
            button->setHighlighted(false);
        // The pin acts only when released over a button.
        if (!button->isGridLockButton() || isButton(getActiveLayer(event->position())))
            button->performAction();
    } else if (!isIcon(last) && !isButton(last)) {
        // A click on nothing first leaves edit mode; outside edit mode it closes the main grid. It
        // does neither when it is the click that follows a closed menu.
        if (mainController().inGridEditMode()) {
            NotificationCenter::defaultCenter().post(NotificationNames::kExitGridEditMode);
        } else if (!m_ignoreNextClick && !m_enteredGridEditMode) {
            collapseGrid();
        }
        m_ignoreNextClick = false;
    }
    m_enteredGridEditMode = false;
    hideDropBarHint();
    m_gridDragReorder->mouseUp();
}

void EventsView::mouseMoved(const QPointF& point)
{
    if (!mainController().inGridEditMode())
        mainController().hideServicesKeyLabels();
    DropbarController::sharedDropbarController().pointer().mouseMoved(*this, point);
}

// Only the main grid closes: the pinned one stays until the user closes it.
void EventsView::collapseGrid()
{
    // A reorder that leaves the grid must not close it. A drag of a Drop Bar stack may be on its
    // way to another program, so for that one the grid does close.
    const bool dropbarDrag = DropbarController::sharedDropbarController().dragState().inProgress;
    if (m_gridDragReorder->dragInProgress() && !dropbarDrag)
        return;
    const bool slow = dropbarDrag || mainController().gridOpenedFromScreenTopDrag();
    DelayScheduler::shared().schedule(slow ? kSlowCollapseDelay : kCollapseDelay, this,
                                      [this] { hideGridAfterDragExited(); });
}

// Closes the grid only when the drag has not come back over it.
void EventsView::hideGridAfterDragExited()
{
    if (!m_dragInProgress && mainController().isGridOpen())
        mainController().closeGrid();
}

void EventsView::rightMouseDown(QMouseEvent* event)
{
    setLayerHighlighted(m_lastActiveLayer, false);
    if (m_controller.actionMenusDisabled())
        return;
    Layer* hovered = getActiveLayer(event->position());
    auto* icon = qobject_cast<IconLayer*>(hovered);
    // Picks the item the menu is for. An icon under the pointer comes first, except the
    // kAddToGridId item, which gets no menu. Elsewhere the pinned grid falls back to its first
    // item, and the main grid to the Drop Bar item if the click is within its band.
    if (!icon && m_controller.isSecondaryGrid())
        icon = pinnedDropBarItem();
    else if (!icon)
        icon = qobject_cast<IconLayer*>(dropBarBandLayer(event->position()));
    else if (icon->gridAction()->aId() == GridAction::kAddToGridId)
        return;
    if (!icon)
        return;
    // An item picked by fallback is not under the pointer and stays unlit.
    if (hovered == icon)
        icon->setHighlighted(true);
    // Remembered so that the release or the closing of the menu can take the highlight off again.
    m_lastActiveLayer = icon;
    emit actionMenuRequested(icon->gridAction(), event->globalPosition().toPoint());
}

// A right click in the empty part of the Drop Bar row means the Drop Bar item.
Layer* EventsView::dropBarBandLayer(const QPointF& point) const
{
    GridLayout* layout = m_controller.gridLayout();
    if (!layout || DropbarController::sharedDropbarController().numDropbars() < 1
        || m_controller.mainGridController().specialActionsSectionHidden())
        return nullptr;
    const QGraphicsView* view = m_window->gridView();
    const qreal y = view->mapToScene(point.toPoint()).y();
    // Unset until the first matching item is found, so that an empty row is not mistaken for one
    // at y 0.
    std::optional<qreal> top;
    std::optional<qreal> bottom;
    IconLayer* dropBarItem = nullptr;
    for (IconLayer* layer : layout->editableActionLayers()) {
        if (!layer->isDropbarOrSpecialItem())
            continue;
        const QRectF frame = layer->mapRectToScene(layer->boundingRect());
        top = qMin(top.value_or(frame.top()), frame.top());
        bottom = qMax(bottom.value_or(frame.bottom()), frame.bottom());
        if (layer->gridAction()->aId() == GridAction::kDropBarId)
            dropBarItem = layer;
    }
    // The band covers the full width, as x is not looked at. Icons reaching from y 400 to 480 give
    // a band from 390 to 530.
    if (!top || y < *top - kDropBarBandAbove || y > *bottom + kDropBarBandBelow)
        return nullptr;
    // Null when the row holds stacks or special items but no item with kDropBarId.
    return dropBarItem;
}

void EventsView::runItem(const GridActionPtr& action)
{
    MainGrid& main = mainController();
    if (!main.activatedViaServices()) {
        m_eventsHandler.performActionClick(action);
        return;
    }
    // Opened for a Services request: the item runs on what the request brought, or not at all.
    const DragPasteboard request = main.servicesActivation()->pasteboard();
    // The request is treated like a drag from another program: same acceptance test, same way of
    // running. An item that does not accept it does nothing.
    if (DragAcceptance::canHandleDragForAction(*action, request, false))
        m_eventsHandler.performActionDrag(action, request, false);
}

void EventsView::menuDidClose()
{
    // The click that dismisses a menu can reach the grid as a click on nothing, which would close
    // it. The next release on an empty part uses the flag up.
    m_ignoreNextClick = true;
    unhighlightLastActiveLayer();
}

void EventsView::unhighlightLastActiveLayer()
{
    setLayerHighlighted(m_lastActiveLayer, false);
}

// Holding Alt over an open grid shows edit mode; letting it go ends it.
void EventsView::enterOrExitGridEditMode(bool altDown)
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // A press posts without asking, while a release posts only if edit mode is still on, since a
    // click on an empty part may have ended it while Alt was held.
    if (altDown)
        center.post(NotificationNames::kEnterGridEditMode);
    else if (mainController().inGridEditMode())
        center.post(NotificationNames::kExitGridEditMode);
}
