#pragma once

#include <QString>
#include <QtGlobal>

// One entry of an upload's plan.
struct SFTPFile
{
    // Relative to the remote folder, "/"-separated, without a leading "/"; the first component is
    // the dropped item's name.
    QString remotePath;
    QString localPath;
    bool isDirectory = false;
    // Bytes allocated on disk; 0 when the file system does not say.
    qint64 size = 0;
};
