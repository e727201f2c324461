/*
 * Registers itself on the given bus and answers from a map of keys to paths, recording each key
 * asked for, known or not.
 */
#include "FakeFileTransferPortal.h"

#include <QDBusError>

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Documents");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/documents");

} // namespace

FakeFileTransferPortal::FakeFileTransferPortal(const QDBusConnection& bus)
    : m_bus(bus)
{
    m_registered
        = m_bus.registerObject(kPortalPath, this, QDBusConnection::ExportAllSlots) && m_bus.registerService(kService);
}

FakeFileTransferPortal::~FakeFileTransferPortal()
{
    m_bus.unregisterService(kService);
    m_bus.unregisterObject(kPortalPath);
}

QStringList FakeFileTransferPortal::RetrieveFiles(const QString& key, const QVariantMap&)
{
    m_askedKeys.append(key);
    // The error is the reply here; after sendErrorReply Qt does not send the returned empty list.
    if (!m_files.contains(key)) {
        sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("Invalid transfer key"));
        return {};
    }
    return m_files.value(key);
}
