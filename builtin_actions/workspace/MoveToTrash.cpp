#include "MoveToTrash.h"

#include "platform/os/Trash.h"
#include "platform/os/Workspace.h"

#include <QCoreApplication>

void MoveToTrash::handleClick()
{
    if (const std::optional<QString> trash = Trash::trashLocationForOpening())
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [trash] { Workspace::openWithDefaultApplication(*trash); },
            Qt::QueuedConnection);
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
