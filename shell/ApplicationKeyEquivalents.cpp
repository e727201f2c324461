/*
 * Filters the events of the whole application and turns three key combinations into handler calls.
 * A key arrives first as a ShortcutOverride, which is claimed without acting, and then as a
 * KeyPress, which runs the handler.
 */
#include "ApplicationKeyEquivalents.h"

#include <QCoreApplication>
#include <QKeyEvent>

ApplicationKeyEquivalents::ApplicationKeyEquivalents(Handlers handlers, QObject* parent)
    : QObject(parent)
    , m_handlers(std::move(handlers))
{
    QCoreApplication::instance()->installEventFilter(this);
}

ApplicationKeyEquivalents::~ApplicationKeyEquivalents()
{
    // The application object may already be destroyed, and its filter list with it.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

ApplicationKeyEquivalents::Command ApplicationKeyEquivalents::commandForKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Modifiers beyond those tested do not prevent a match: Ctrl+Alt+R also reloads the grid,
    // while Ctrl+D without Shift gives None.
    if (!modifiers.testFlag(Qt::ControlModifier))
        return Command::None;
    if (key == Qt::Key_Comma)
        return Command::ShowSettings;
    if (key == Qt::Key_R)
        return Command::ReloadGrid;
    if (key == Qt::Key_D && modifiers.testFlag(Qt::ShiftModifier))
        return Command::ShowDebugConsole;
    return Command::None;
}

bool ApplicationKeyEquivalents::eventFilter(QObject* watched, QEvent* event)
{
    const bool press = event->type() == QEvent::KeyPress;
    // A focused widget's own shortcut would otherwise take the key before it is ever pressed.
    const bool override = event->type() == QEvent::ShortcutOverride;
    if (!press && !override)
        return QObject::eventFilter(watched, event);
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    const Command command = commandForKey(keyEvent->key(), keyEvent->modifiers());
    if (command == Command::None)
        return QObject::eventFilter(watched, event);
    event->accept();
    // Holding the key down runs its command once; the repeats are swallowed, so they do not reach
    // the focused widget either.
    if (override || keyEvent->isAutoRepeat())
        return true;
    switch (command) {
    case Command::ShowSettings:
        m_handlers.showSettings();
        break;
    case Command::ReloadGrid:
        m_handlers.reloadGrid();
        break;
    case Command::ShowDebugConsole:
        m_handlers.showDebugConsole();
        break;
    case Command::None:
        break;
    }
    return true;
}
