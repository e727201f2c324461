#pragma once

#include "engine/builtin/BuiltInAction.h"

#include <QString>

// A run that shows something with the desktop's default application, as Open URL and a click on
// Move to Trash do.
namespace HandOffRun {

// Hands the file, folder or address to the default application once the main thread is free, and
// ends the run when that application has started, or as a failure that says why nothing opened it.
// The application may go on running for as long as the user keeps it: the run never waits for it.
void openThenFinish(BuiltInAction& run, const QString& target);

} // namespace HandOffRun
