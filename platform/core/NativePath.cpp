/*
 * Hands the bytes from QFile::encodeName to the path, which on POSIX systems stores them
 * unchanged.
 */
#include "NativePath.h"

#include <QFile>

std::filesystem::path nativePath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}
