#include "Trash.h"

#include "platform/core/Logging.h"
#include "platform/os/Workspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace Trash {

int moveToTrash(const QStringList& paths)
{
    int moved = 0;
    for (const QString& path : paths) {
        QFile file(path);
        if (file.moveToTrash())
            ++moved;
        else
            qCWarning(lcPlatform).noquote()
                << QStringLiteral("Error moving item to the Trash at %1\n%2").arg(path, file.errorString());
    }
    return moved;
}

std::optional<QString> trashLocationForOpening()
{
    if (Workspace::defaultApplicationForUrlScheme(QStringLiteral("trash")))
        return QStringLiteral("trash:///");
    const QString files
        = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash/files");
    if (QFileInfo(files).isDir())
        return files;
    return std::nullopt;
}

} // namespace Trash
