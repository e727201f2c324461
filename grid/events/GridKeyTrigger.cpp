/*
 * Turns a key press on an open grid into either a fixed command (folding the special actions, or
 * acting on a Drop Bar stack) or the run of an item. keyDown settles the fixed keys first and
 * passes on a key that still has a services key. keyTrigger then picks the target, first by the
 * Ctrl shortcuts and then by a database lookup, and hands it to the events handler as a click or
 * as a drag with a pasteboard. Nothing is remembered between presses.
 */
#include "GridKeyTrigger.h"

#include "engine/database/GridDatabase.h"
#include "engine/dispatch/DragAcceptance.h"
#include "engine/dispatch/EventsHandler.h"
#include "grid/content/GridLayout.h"
#include "grid/content/IconLayer.h"
#include "grid/controller/GridServicesActivation.h"
#include "grid/controller/MainGrid.h"
#include "grid/dropbar/DropbarController.h"
#include "grid/dropbar/DropbarPointerTracker.h"
#include "grid/dropbar/DropbarPreview.h"
#include "grid/dropbar/DropbarStackCommands.h"
#include "platform/core/Logging.h"

#include <QKeyEvent>

namespace {

// Masks out flags that are not one of these four keys, such as the keypad flag, so Ctrl with a
// keypad key still equals plain Ctrl, while Ctrl+Shift does not.
constexpr Qt::KeyboardModifiers kModifierKeys
    = Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier | Qt::MetaModifier;

} // namespace

GridKeyTrigger::GridKeyTrigger(MainGrid& controller, EventsHandler& eventsHandler)
    : m_controller(controller)
    , m_eventsHandler(eventsHandler)
{
}

QString GridKeyTrigger::servicesKeyOf(const QKeyEvent& event)
{
    const int key = event.key();
    // Qt's codes in this range equal the ASCII characters. Space and characters beyond ASCII take
    // the text instead: é comes out as É, and a control character as an empty key.
    if (key > 0x20 && key < 0x7F)
        return QString(QChar(key)).toUpper();
    const QString text = event.text();
    return text.isEmpty() || text.at(0).category() == QChar::Other_Control ? QString() : text.left(1).toUpper();
}

bool GridKeyTrigger::keyDown(const QKeyEvent& event)
{
    if (!m_controller.isGridOpen())
        return false;
    switch (event.key()) {
    case Qt::Key_Escape:
        // The grid window closes itself.
        return false;
    case Qt::Key_Up:
        // The call below only toggles, so without this check a second Up would expand the section
        // again. The key counts as handled either way.
        if (!m_controller.specialActionsSectionHidden())
            m_controller.toggleSpecialActionsSection();
        return true;
    case Qt::Key_Down:
        if (m_controller.specialActionsSectionHidden())
            m_controller.toggleSpecialActionsSection();
        return true;
    // Over a Drop Bar stack: a look at its files, its name, or its removal.
    case Qt::Key_Space:
        DropbarController::sharedDropbarController().preview().quickLook(false);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        DropbarController& dropbar = DropbarController::sharedDropbarController();
        // renameStack is given no stack, so the hovered item is set just before it; Ctrl+C in
        // keyTrigger keeps the same order.
        dropbar.pointer().setCurrentHoveredItem();
        dropbar.stackCommands().renameStack();
        return true;
    }
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        DropbarController::sharedDropbarController().removeHighlightedItem();
        break;
    default:
        break;
    }
    // Keys without a character, such as F5 or Shift alone, are left to the caller.
    if (servicesKeyOf(event).isEmpty())
        return false;
    keyTrigger(event);
    return true;
}

void GridKeyTrigger::keyTrigger(const QKeyEvent& event)
{
    const QString key = servicesKeyOf(event);
    const bool command = (event.modifiers() & kModifierKeys) == Qt::ControlModifier;
    // Ctrl+C copies the Drop Bar stack under the pointer and never runs an item.
    if (command && key == QLatin1String("C")) {
        DropbarController& dropbar = DropbarController::sharedDropbarController();
        dropbar.pointer().setCurrentHoveredItem();
        dropbar.stackCommands().copyToClipboardFromDropBar();
        return;
    }
    // A null shortcut target is not final: Ctrl+G finds nothing here and goes on to the item whose
    // services key is G, just as G alone does.
    GridActionPtr target = command ? commandKeyTarget(key) : nullptr;
    if (!target)
        target = actionWithServicesKey(key);
    if (!target)
        return;

    // Shift may be part of the key: the grid the run closes does not slow down for it.
    m_controller.runAtNormalPace([&] {
        // Paste is tested first, so Ctrl+V takes the clipboard even in a grid activated via
        // services. The services activation is dereferenced only once activatedViaServices()
        // holds.
        const bool paste = command && key == QLatin1String("V");
        if (paste || m_controller.activatedViaServices()) {
            const DragPasteboard input
                = paste ? DragPasteboard::generalPasteboard() : m_controller.servicesActivation()->pasteboard();
            if (DragAcceptance::canHandleDragForAction(*target, input, false))
                m_eventsHandler.performActionDrag(target, input, false);
        } else if (DragAcceptance::canHandleClickForAction(*target)) {
            m_eventsHandler.performActionClick(target);
        }
    });
    qCDebug(lcGrid).noquote()
        << QStringLiteral("Usage event \"Key Trigger Used\": ActionName = %1").arg(target->name());
}

GridActionPtr GridKeyTrigger::commandKeyTarget(const QString& key) const
{
    const GridLayout* layout = m_controller.gridLayout();
    if (!layout)
        return nullptr;
    // 0 means that the key is no shortcut; the loop then matches nothing, and the null result
    // sends keyTrigger on to the database.
    const qint64 id = key == QLatin1String("A")                  ? GridAction::kAddToGridId
        : key == QLatin1String("D") || key == QLatin1String("V") ? GridAction::kDropBarId
                                                                 : 0;
    for (IconLayer* layer : layout->editableActionLayers()) {
        if (id != 0 && layer->gridAction()->aId() == id)
            return layer->gridAction();
    }
    return nullptr;
}

GridActionPtr GridKeyTrigger::actionWithServicesKey(const QString& key)
{
    GridDatabase& database = GridDatabase::sharedGridDatabase();
    const QueryResult found
        = database.runQuery(QStringLiteral("SELECT id FROM actions WHERE services_key = (?)"), {key});
    // The query sets no order, so among several items with the same key the first row returned
    // wins.
    if (found.rows.isEmpty())
        return nullptr;
    return database.getGridActionWithId(found.rows.first().value(QStringLiteral("id")).toLongLong());
}
