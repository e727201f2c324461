/*
 * Click and drop both check the desktop entry first and fail the run before any launch when it is
 * missing. A click then finishes as soon as the launch is requested, while a drop leaves the
 * ending to the launch callback.
 */
#include "OpenApplication.h"

#include "engine/gridaction/GridAction.h"
#include "platform/core/Logging.h"
#include "platform/os/Workspace.h"

#include <QFileInfo>

QString OpenApplication::applicationPath() const
{
    return gridAction() ? gridAction()->referencedPath() : QString();
}

std::optional<QString> OpenApplication::missingApplicationReason() const
{
    // The path is looked up afresh at each call, so an entry removed between two runs is noticed
    // by the next one.
    const QString path = applicationPath();
    if (!path.isEmpty() && QFileInfo::exists(path))
        return std::nullopt;
    const QString application
        = QStringLiteral("The application \"%1\"").arg(gridAction() ? gridAction()->name() : QString());
    if (path.isEmpty())
        return application + QStringLiteral(" cannot be found: none is chosen.");
    return application + QStringLiteral(" cannot be found at ") + path + QLatin1Char('.');
}

void OpenApplication::handleClick()
{
    if (const std::optional<QString> reason = missingApplicationReason()) {
        failAction(*reason);
        return;
    }
    Workspace::launchDesktopEntry(applicationPath(), {});
    finishAction();
}

void OpenApplication::handleDraggedURLs(const QList<QUrl>& urls)
{
    if (const std::optional<QString> reason = missingApplicationReason()) {
        failAction(*reason);
        return;
    }
    QStringList items;
    // Local files go as decoded paths and other URLs as text: a file URL for /tmp/a%20b.txt is
    // passed as "/tmp/a b.txt".
    for (const QUrl& url : urls)
        items.append(url.isLocalFile() ? url.toLocalFile() : url.toString());
    // The callback holds the run weakly, since it may come after the run has gone; the error is
    // then only logged.
    Workspace::launchDesktopEntry(applicationPath(), items, [weak = weak_from_this()](const QString& error) {
        if (!error.isEmpty())
            qCWarning(lcBuiltinActions).noquote() << QStringLiteral("Error opening application: ") + error;
        const BuiltInActionPtr action = weak.lock();
        if (!action)
            return;
        if (error.isEmpty())
            action->finishAction();
        else
            action->failAction(QStringLiteral("Error opening application: ") + error);
    });
}
