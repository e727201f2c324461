/*
 * Turns stored paths into real paths and into names for display.
 */
#include "PanePaths.h"

#include "platform/os/DesktopEntry.h"

#include <QDir>
#include <QFileInfo>

namespace PanePaths {

QString expandingTilde(const QString& path)
{
    // "~/Music" becomes the home folder plus "/Music", while "~name/Music" is returned unchanged.
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        return QDir::homePath() + path.mid(1);
    return path;
}

QString displayName(const QString& path)
{
    const QFileInfo info(expandingTilde(path));
    QString name;
    if (info.isFile() && info.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0) {
        if (const std::optional<DesktopEntry> entry = DesktopEntry::load(info.filePath()))
            name = entry->name();
    } else {
        name = info.fileName();
    }
    // A desktop entry that cannot be loaded or has no name falls back to its base name:
    // "editor.desktop" shows as "editor".
    return name.isEmpty() ? info.completeBaseName() : name;
}

} // namespace PanePaths
