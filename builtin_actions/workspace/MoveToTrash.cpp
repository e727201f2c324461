/*
 * A click passes the Trash folder to HandOffRun, which ends the run later, while a drop moves its
 * files and ends the run before returning.
 */
#include "MoveToTrash.h"

#include "HandOffRun.h"
#include "platform/os/Trash.h"

void MoveToTrash::handleClick()
{
    QString error;
    if (const std::optional<QString> trash = Trash::trashLocationForOpening(&error))
        HandOffRun::openThenFinish(*this, *trash);
    else
        failAction(QStringLiteral("Could not show the Trash: its folder could not be made: %1.").arg(error));
}

void MoveToTrash::handleDraggedURLs(const QList<QUrl>& urls)
{
    // URLs that are not local files are left out and do not count as failures.
    QStringList paths;
    for (const QUrl& url : urls)
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    QStringList failures;
    Trash::moveToTrash(paths, &failures);
    if (failures.isEmpty())
        finishAction();
    else
        failAction(QStringLiteral("Could not move to the Trash:\n") + failures.join(QLatin1Char('\n')));
}
