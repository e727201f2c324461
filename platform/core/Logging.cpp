/*
 * Defines the categories that the header declares; the quoted name is what a logging rule such as
 * quillbin.grid.debug=true selects by.
 */
#include "Logging.h"

Q_LOGGING_CATEGORY(lcPlatform, "quillbin.platform")
Q_LOGGING_CATEGORY(lcEngine, "quillbin.engine")
Q_LOGGING_CATEGORY(lcGrid, "quillbin.grid")
Q_LOGGING_CATEGORY(lcShell, "quillbin.shell")
Q_LOGGING_CATEGORY(lcBuiltinActions, "quillbin.builtin_actions")
Q_LOGGING_CATEGORY(lcActionEditing, "quillbin.action_editing")
Q_LOGGING_CATEGORY(lcLibrary, "quillbin.library")
