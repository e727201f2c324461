#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Whether a path lies on a network file system, read from the kernel's table of mounts. A path on such
// a volume may vanish while the volume is not mounted, and must not then be taken for a deleted one.
class NetworkVolumes
{
public:
    // The file-system type of the mount that holds the absolute, canonical path, by the text of a
    // mountinfo table; empty when no mount holds it.
    static QString fileSystemTypeForPath(const QString& canonicalPath, const QByteArray& mountInfo);
    static bool isNetworkFileSystemType(const QString& type);
    // Nothing when the path cannot be resolved or the mount table cannot be read.
    static std::optional<bool> isOnNetworkVolume(const QString& path);
};
