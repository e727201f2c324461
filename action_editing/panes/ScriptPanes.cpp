/*
 * Registers a factory for each of two pane names, so that each call of a factory makes a new pane;
 * registerPanes has to run before the names are looked up.
 */
#include "ScriptPanes.h"

#include "action_editing/panes/CreateNoteOptionsPane.h"
#include "action_editing/panes/RunShortcutOptionsPane.h"
#include "engine/catalogue/OptionsPaneRegistry.h"

namespace ScriptPanes {

void registerPanes()
{
    OptionsPaneRegistry::registerPane(QStringLiteral("RunShortcut"),
                                      [] { return std::make_unique<RunShortcutOptionsPane>(); });
    OptionsPaneRegistry::registerPane(QStringLiteral("CreateNote"),
                                      [] { return std::make_unique<CreateNoteOptionsPane>(); });
}

} // namespace ScriptPanes
