/*
 * Exchanges a transfer key for file paths with one asynchronous RetrieveFiles call. The key is cut
 * out of the raw data and sent, and a watcher hands the reply to the completion. Nothing is stored
 * between calls, so several can be under way at once.
 */
#include "PortalFileTransfer.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDir>
#include <QVariantMap>

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Documents");
const QString kPath = QStringLiteral("/org/freedesktop/portal/documents");
const QString kInterface = QStringLiteral("org.freedesktop.portal.FileTransfer");

} // namespace

PortalFileTransfer::PortalFileTransfer(const QDBusConnection& bus)
    : m_bus(bus)
{
}

void PortalFileTransfer::retrieveFiles(const QByteArray& keyData, QObject* context, Completion completion) const
{
    // Toolkits put the key in the data as a C string.
    const qsizetype end = keyData.indexOf('\0');
    // The data "abc" followed by a NUL gives the key abc; without a NUL all of it is used.
    const QString key = QString::fromUtf8(end < 0 ? keyData : keyData.left(end)).trimmed();
    if (key.isEmpty()) {
        // Queued, so that even this failure reaches the caller after retrieveFiles has returned,
        // as a portal's answer does.
        QMetaObject::invokeMethod(
            context, [completion] { completion({}, QStringLiteral("the data holds no file transfer key")); },
            Qt::QueuedConnection);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("RetrieveFiles"));
    call << key << QVariantMap();
    // The context owns the watcher and receives its signal, so destroying it drops the pending
    // answer with both.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [completion](QDBusPendingCallWatcher* finished) {
                         finished->deleteLater();
                         const QDBusPendingReply<QStringList> reply = *finished;
                         // A reply of another type than a string list also counts as an error, so
                         // value() is read only from a matching one.
                         if (reply.isError()) {
                             completion({}, reply.error().message());
                             return;
                         }
                         QStringList paths;
                         for (const QString& path : reply.value()) {
                             // A relative path is dropped without an error, so the list can end up
                             // empty; "/a/../b" is passed on as "/b".
                             if (QDir::isAbsolutePath(path))
                                 paths.append(QDir::cleanPath(path));
                         }
                         completion(paths, QString());
                     });
}
