#include "OpenApplication.h"

#include "engine/gridaction/GridAction.h"
#include "platform/core/Logging.h"
#include "platform/os/Workspace.h"

QString OpenApplication::applicationPath() const
{
    return gridAction() ? gridAction()->referencedPath() : QString();
}

void OpenApplication::handleClick()
{
    const QString path = applicationPath();
    if (!path.isEmpty())
        Workspace::launchDesktopEntry(path, {});
    finishAction();
}

void OpenApplication::handleDraggedURLs(const QList<QUrl>& urls)
{
    const QString path = applicationPath();
    if (path.isEmpty()) {
        finishAction();
        return;
    }
    QStringList items;
    for (const QUrl& url : urls)
        items.append(url.isLocalFile() ? url.toLocalFile() : url.toString());
    Workspace::launchDesktopEntry(path, items, [weak = weak_from_this()](const QString& error) {
        if (!error.isEmpty())
            qCWarning(lcBuiltinActions).noquote() << QStringLiteral("Error opening application: ") + error;
        if (const BuiltInActionPtr action = weak.lock())
            action->finishAction();
    });
}
