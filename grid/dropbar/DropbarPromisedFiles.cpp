/*
 * Copies files into a freshly made folder, or writes an image there, and answers with the new
 * locations. Each call asks for a folder of its own and, when it cannot fill it completely,
 * removes it again, so a caller gets the whole set or nothing. Moving is a copy followed by
 * deleting the originals, in that order, so that a failed copy loses no file.
 */
#include "DropbarPromisedFiles.h"

#include "platform/core/Logging.h"
#include "platform/core/NativePath.h"
#include "platform/os/DirectoryLocations.h"
#include "platform/os/PrivateDirectory.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

#include <filesystem>
#include <system_error>

namespace DropbarPromisedFiles {

namespace {

// Links are copied as links, so nothing outside the dropped items is read or later deleted.
bool copyItem(const QString& source, const QString& target, QString* error)
{
    using std::filesystem::copy_options;
    // With an error code the copy reports a file system failure here instead of throwing.
    std::error_code code;
    std::filesystem::copy(nativePath(source), nativePath(target), copy_options::recursive | copy_options::copy_symlinks,
                          code);
    if (code)
        *error = QString::fromLocal8Bit(code.message());
    return !code;
}

} // namespace

std::optional<QList<QUrl>> copyTempFilesToContainer(const QStringList& paths)
{
    const QString container = DirectoryLocations::uniquePromisedFilesSubDirectory();
    if (container.isEmpty())
        return std::nullopt;

    QList<QUrl> urls;
    for (const QString& path : paths) {
        const QString name = QFileInfo(QDir::cleanPath(path)).fileName();
        const QString target = container + QLatin1Char('/') + name;
        QString error = QStringLiteral("%1 is already in the folder").arg(name);
        // The link test catches a broken link copied earlier, for which exists answers false. Two
        // dropped paths with one name, such as "a/x.txt" and "b/x.txt", fail here with the message
        // set above, since copyItem, which would replace it, is not reached.
        const bool copied = !name.isEmpty() && !QFileInfo::exists(target) && !QFileInfo(target).isSymLink()
            && copyItem(path, target, &error);
        if (!copied) {
            qCWarning(lcGrid).noquote()
                << QStringLiteral("Error moving temp promised file %1 to %2\n%3").arg(path, container, error);
            std::error_code ignored;
            std::filesystem::remove_all(nativePath(container), ignored);
            return std::nullopt;
        }
        urls.append(QUrl::fromLocalFile(target));
    }
    return urls;
}

std::optional<QList<QUrl>> moveTempPromisedFilesToContainer(const QStringList& paths)
{
    std::optional<QList<QUrl>> urls = copyTempFilesToContainer(paths);
    if (!urls)
        return std::nullopt;
    for (const QString& path : paths) {
        std::error_code code;
        std::filesystem::remove_all(nativePath(path), code);
        // The copies are complete by now, so an original that stays behind is logged and the
        // answer still counts.
        if (code)
            qCWarning(lcGrid).noquote() << QStringLiteral("Error removing temp promised file %1 after copying it\n%2")
                                               .arg(path, QString::fromLocal8Bit(code.message()));
    }
    return urls;
}

QString saveImageInNewContainer(const QImage& image)
{
    if (image.isNull())
        return {};
    const QString container = DirectoryLocations::uniquePromisedFilesSubDirectory();
    if (container.isEmpty())
        return {};
    QSaveFile file(container + QStringLiteral("/Image.png"));
    QImageWriter writer(&file, "png");
    // The order matters: the data goes to a temporary file first, and Image.png appears only with
    // the commit, so a failed write leaves no half picture under that name.
    if (!PrivateDirectory::openForWriting(file) || !writer.write(image) || !file.commit()) {
        qCWarning(lcGrid).noquote() << QStringLiteral("Error writing pasted image to %1\n%2")
                                           .arg(file.fileName(),
                                                file.error() != QFileDevice::NoError ? file.errorString()
                                                                                     : writer.errorString());
        QDir(container).removeRecursively();
        return {};
    }
    return file.fileName();
}

} // namespace DropbarPromisedFiles
