#pragma once

#include <QString>
#include <QtGlobal>

// An entry that passed every check: a plain relative path inside the destination folder.
struct ZipEntry
{
    qsizetype index = 0; // its place in the central directory
    QString path; // relative, "/"-separated, without a trailing "/"
    bool isDirectory = false;
    quint64 compressedSize = 0;
    quint64 uncompressedSize = 0;
};
