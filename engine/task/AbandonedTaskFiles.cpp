/*
 * Clears leftover task description files from a folder by comparing their paths with the arguments
 * of running processes.
 */
#include "AbandonedTaskFiles.h"

#include "platform/core/Logging.h"
#include "platform/os/ProcessInformation.h"
#include "platform/os/UserDefaults.h"

#include <QDir>
#include <QFile>

namespace AbandonedTaskFiles {

int remove(const QString& folder)
{
    if (UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("KeepTaskDescriptionFiles")))
        return 0;
    // Named as the task writes them: "task-" and five digits, and ".task-XXXXXX.tmp" while written aside.
    const QStringList files = QDir(folder).entryList({QStringLiteral("task-*"), QStringLiteral(".task-*.tmp")},
                                                     QDir::Files | QDir::Hidden | QDir::System);
    if (files.isEmpty())
        return 0;
    // Read after the folder listing, so a runner that started between the two steps still protects
    // its file.
    const QSet<QString> inUse = ProcessInformation::argumentsOfRunningProcesses();
    int removed = 0;
    for (const QString& name : files) {
        const QString path = folder + QLatin1Char('/') + name;
        // The whole path must match an argument exactly, so the folder has to be spelled as in the
        // runners' command lines.
        if (inUse.contains(path))
            continue;
        QFile file(path);
        // One failed removal is logged and not counted; the rest are still tried.
        if (file.remove())
            ++removed;
        else
            qCWarning(lcEngine).noquote() << QStringLiteral("Error deleting task description file with path (%1): %2")
                                                 .arg(path, file.errorString());
    }
    return removed;
}

} // namespace AbandonedTaskFiles
