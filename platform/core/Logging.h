#pragma once

#include <QLoggingCategory>

// One category per subsystem, so a user can turn on the debug log of one part with QT_LOGGING_RULES.
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
Q_DECLARE_LOGGING_CATEGORY(lcEngine)
Q_DECLARE_LOGGING_CATEGORY(lcGrid)
Q_DECLARE_LOGGING_CATEGORY(lcShell)
Q_DECLARE_LOGGING_CATEGORY(lcBuiltinActions)
Q_DECLARE_LOGGING_CATEGORY(lcActionEditing)
Q_DECLARE_LOGGING_CATEGORY(lcLibrary)
