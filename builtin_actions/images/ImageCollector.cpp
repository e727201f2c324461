#include "ImageCollector.h"

#include <QDirIterator>
#include <QFileInfo>

#include <cstdio>

namespace ImageCollector {

const QStringList& allowedImageFileExtensions()
{
    static const QStringList extensions {"jpg", "jpeg", "png",  "webp",  "avif", "tiff",
                                         "gif", "heic", "heif", "heifs", "heics"};
    return extensions;
}

QStringList imagePathsFromDroppedURLs(const QList<QUrl>& urls)
{
    QStringList paths;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        const QFileInfo info(url.toLocalFile());
        // Dropped folders come without a closing "/" here, so the folder itself says what it is.
        if (info.isDir())
            paths.append(imagePathsInFolder(info.filePath()));
        else if (allowedImageFileExtensions().contains(info.suffix().toLower()))
            paths.append(info.filePath());
    }
    return paths;
}

QStringList imagePathsInFolder(const QString& folder)
{
    QStringList paths;
    QDirIterator entries(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QFileInfo info = entries.nextFileInfo();
        if (info.isDir())
            continue;
        if (!info.exists()) {
            // A link to nothing, or an entry gone since the folder was read: nothing to take.
            std::printf("Could not read the file's type %s\n", qUtf8Printable(info.filePath()));
            std::fflush(stdout);
            continue;
        }
        if (info.isFile() && allowedImageFileExtensions().contains(info.suffix()))
            paths.append(info.filePath());
    }
    return paths;
}

} // namespace ImageCollector
