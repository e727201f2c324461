/*
 * Hands each request to the platform helpers and turns an error they report into a logged,
 * critical alert. The helpers answer through callbacks, which keep copies of the address or path
 * for the alert's text.
 */
#include "DesktopOpener.h"

#include "platform/core/Logging.h"
#include "platform/gui/AlertHelper.h"
#include "platform/os/FileManagerReveal.h"
#include "platform/os/Workspace.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace DesktopOpener {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("DesktopOpener", text);
}

void showFailure(const QString& title, const QString& message)
{
    qCWarning(lcEngine).noquote() << title + QStringLiteral(": ") + message;
    AlertHelper::showCriticalAlertWithTitle(title, message);
}

} // namespace

void openAddress(const QString& address, std::function<void(bool opened)> completion)
{
    Workspace::openWithDefaultApplication(address, [address, completion](const QString& error) {
        if (!error.isEmpty())
            showFailure(tr("Could not open %1").arg(address), error);
        // Runs after the alert call, and on success as well, with true exactly when the error is
        // empty.
        if (completion)
            completion(error.isEmpty());
    });
}

void editScript(const QString& path)
{
    Workspace::openWithDefaultApplication(path, [path](const QString& error) {
        if (error.isEmpty())
            return;
        showFailure(tr("Could not open the script in an editor"),
                    tr("The script is at:\n%1\n\nOpen it with an editor of your choice.\n\n%2").arg(path, error));
    });
}

void showInFileManager(const QStringList& paths, const QDBusConnection& bus)
{
    // An empty list has no first item to name, so nothing is asked of the file manager.
    if (paths.isEmpty())
        return;
    const QString first = paths.first();
    // This callback does not test for an empty error as the others do: any call to it is shown as
    // a failure.
    FileManagerReveal::showItems(paths, bus, [first](const QString& error) {
        showFailure(tr("Could not show %1 in a file manager").arg(QFileInfo(first).fileName()),
                    tr("It is at:\n%1\n\n%2").arg(first, error));
    });
}

} // namespace DesktopOpener
