#include "MoveToTrash.h"

#include "HandOffRun.h"
#include "platform/os/Trash.h"

void MoveToTrash::handleClick()
{
    if (const std::optional<QString> trash = Trash::trashLocationForOpening())
        HandOffRun::openThenFinish(*this, *trash);
    else
        finishAction();
}

void MoveToTrash::handleDraggedURLs(const QList<QUrl>& urls)
{
    QStringList paths;
    for (const QUrl& url : urls)
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    Trash::moveToTrash(paths);
    finishAction();
}
