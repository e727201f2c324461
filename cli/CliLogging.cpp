/*
 * Defines the category with warnings and above enabled by default.
 */
#include "CliLogging.h"

Q_LOGGING_CATEGORY(lcCli, "quillbin.cli", QtWarningMsg)
