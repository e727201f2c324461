#pragma once

#include <QString>

// Task description files hold an action's variables, its keychain secret among them. A run removes
// its own when it ends; a process killed mid-run cannot, so the next launch removes what is left.
namespace AbandonedTaskFiles {

// Removes every task description file in `folder` (and every one still being written aside) that no
// running process names in its command line, as a runner still reading one does. Kept all when the
// user asked for task description files to be kept. Returns how many were removed.
int remove(const QString& folder);

} // namespace AbandonedTaskFiles
