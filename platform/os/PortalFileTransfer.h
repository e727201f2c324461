#pragma once

#include "platform/core/SharedInstance.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

// Files that a sandboxed application hands over in a drag or on the clipboard: the data holds only a
// key, which the document portal (org.freedesktop.portal.FileTransfer) turns into the files' paths.
class PortalFileTransfer : public SharedInstance<PortalFileTransfer>
{
public:
    // The paths in the order the portal gives them, or an error text; never both.
    using Completion = std::function<void(const QStringList& paths, const QString& error)>;

    // The shared instance is on the session bus.
    explicit PortalFileTransfer(const QDBusConnection& bus = QDBusConnection::sessionBus());

    // `keyData` is the drag's "application/vnd.portal.filetransfer" data. Never waits for the portal:
    // the completion is called later on the main thread, unless the context is gone by then. Only
    // absolute paths are passed on.
    void retrieveFiles(const QByteArray& keyData, QObject* context, Completion completion) const;

private:
    QDBusConnection m_bus;
};
