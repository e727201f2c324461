/*
 * Exports the object before claiming the bus name, so a caller who finds the name can already
 * reach ShowItems.
 */
#include "FakeFileManager.h"

FakeFileManager::FakeFileManager(QDBusConnection bus)
{
    m_registered
        = bus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), this, QDBusConnection::ExportAllSlots)
        && bus.registerService(QStringLiteral("org.freedesktop.FileManager1"));
}

void FakeFileManager::ShowItems(const QStringList& uris, const QString&)
{
    shown.append(uris);
}
