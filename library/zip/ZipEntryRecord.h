#pragma once

#include <QByteArray>
#include <QtGlobal>

// One entry of an archive's central directory as the archive states it, before anything about it
// is trusted.
struct ZipEntryRecord
{
    QByteArray rawName; // every byte of the stored name, embedded NULs included
    quint16 versionMadeBy = 0; // the high byte names the system that wrote the entry
    quint32 externalAttributes = 0;
    quint16 flags = 0;
    quint64 compressedSize = 0;
    quint64 uncompressedSize = 0;
};
