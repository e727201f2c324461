/*
 * Turns local paths into file URLs and sends them to the file manager in one asynchronous D-Bus
 * call. An error reply leads to a second attempt, which opens the first item's folder through
 * Workspace, and `failed` hears of it if that fails too, with both reasons in one text.
 */
#include "FileManagerReveal.h"

#include "platform/core/Logging.h"
#include "platform/os/Workspace.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QUrl>

namespace FileManagerReveal {

void showItems(const QStringList& paths, const QDBusConnection& bus, std::function<void(const QString& error)> failed)
{
    // Nothing to show is not a failure, so `failed` stays silent; paths.first() below also needs
    // an element.
    if (paths.isEmpty())
        return;
    QStringList uris;
    for (const QString& path : paths)
        uris.append(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded));
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // The second argument is the startup id, which the method's signature requires even when there
    // is none.
    call << uris << QString();
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection(bus).asyncCall(call));
    // Worked out now because the handler runs after `paths` may be gone: "/a/b.txt" gives "/a".
    const QString folder = QFileInfo(paths.first()).absolutePath();
    QObject::connect(
        watcher, &QDBusPendingCallWatcher::finished, watcher,
        [folder, failed = std::move(failed)](QDBusPendingCallWatcher* done) {
            // The watcher has no parent, so it must delete itself once answered.
            done->deleteLater();
            const QDBusPendingReply<> reply = *done;
            if (!reply.isError())
                return;
            const QString fileManagerError = reply.error().message();
            qCInfo(lcPlatform).noquote()
                << QStringLiteral("No file manager shows items (%1); opening %2").arg(fileManagerError, folder);
            Workspace::openWithDefaultApplication(folder, [fileManagerError, failed](const QString& error) {
                if (!error.isEmpty() && failed)
                    failed(QStringLiteral("No file manager answered (%1), and the folder could not "
                                          "be opened either: %2")
                               .arg(fileManagerError, error));
            });
        });
}

} // namespace FileManagerReveal
