#pragma once

#include <QLoggingCategory>

// Diagnostics of the bridge are off unless asked for with QT_LOGGING_RULES="quillbin.cli.debug=true",
// so the tool's output stays exactly the application's replies.
Q_DECLARE_LOGGING_CATEGORY(lcCli)
