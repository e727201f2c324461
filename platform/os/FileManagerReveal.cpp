#include "FileManagerReveal.h"

#include "platform/core/Logging.h"
#include "platform/os/Workspace.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QUrl>

namespace FileManagerReveal {

void showItems(const QStringList& paths, const QDBusConnection& bus)
{
    if (paths.isEmpty())
        return;
    QStringList uris;
    for (const QString& path : paths)
        uris.append(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded));
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << uris << QString();
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection(bus).asyncCall(call));
    const QString folder = QFileInfo(paths.first()).absolutePath();
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [folder](QDBusPendingCallWatcher* done) {
        done->deleteLater();
        const QDBusPendingReply<> reply = *done;
        if (!reply.isError())
            return;
        qCInfo(lcPlatform).noquote()
            << QStringLiteral("No file manager shows items (%1); opening %2").arg(reply.error().message(), folder);
        Workspace::openWithDefaultApplication(folder);
    });
}

} // namespace FileManagerReveal
