#include "DropbarThumbnails.h"

#include "grid/dropbar/DropbarStacks.h"
#include "platform/core/Logging.h"
#include "platform/gui/ImageHelpers.h"
#include "platform/os/DirectoryLocations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

namespace {

const QString kThumbnailsFolderName = QStringLiteral("Drop Bar Thumbnails");
const QString kExtension = QStringLiteral(".png");

void writeFile(const QString& path, const QImage& image)
{
    if (!QDir().mkpath(QFileInfo(path).path())) {
        qCWarning(lcGrid).noquote() << QStringLiteral("Error writing Drop Bar thumbnail at %1\n%2")
                                           .arg(path, QStringLiteral("cannot create its folder"));
        return;
    }
    QSaveFile file(path);
    QImageWriter writer(&file, "png");
    if (!file.open(QIODevice::WriteOnly) || !writer.write(image) || !file.commit())
        qCWarning(lcGrid).noquote() << QStringLiteral("Error writing Drop Bar thumbnail at %1\n%2")
                                           .arg(path,
                                                file.error() != QFileDevice::NoError ? file.errorString()
                                                                                     : writer.errorString());
}

void removeFile(const QString& path)
{
    if (QFileInfo(path).isFile() && !QFile::remove(path))
        qCWarning(lcGrid).noquote() << QStringLiteral("Error deleting Drop Bar thumbnail at %1").arg(path);
}

} // namespace

DropbarThumbnails::DropbarThumbnails()
{
    m_fileWork.setMaxThreadCount(1);
}

DropbarThumbnails::~DropbarThumbnails()
{
    m_fileWork.waitForDone();
}

QString DropbarThumbnails::thumbnailsDirectory()
{
    const QString support = DirectoryLocations::applicationSupportDirectory();
    return support.isEmpty() ? QString() : support + QLatin1Char('/') + kThumbnailsFolderName;
}

QString DropbarThumbnails::filePath(const QString& uuid)
{
    const QString folder = thumbnailsDirectory();
    if (folder.isEmpty() || !DropbarStacks::isValidUuid(uuid))
        return {};
    return folder + QLatin1Char('/') + uuid.toUpper() + kExtension;
}

QImage DropbarThumbnails::thumbnail(const QString& uuid)
{
    const QString key = uuid.toUpper();
    const auto cached = m_images.constFind(key);
    if (cached != m_images.cend())
        return *cached;
    // Nothing of this stack is being written or deleted: that would have put it in memory.
    const QString path = filePath(uuid);
    QImage image;
    if (!path.isEmpty() && QFileInfo(path).isFile())
        image = ImageHelpers::readImageFile(path, "png");
    m_images.insert(key, image);
    return image;
}

void DropbarThumbnails::setThumbnail(const QString& uuid, const QImage& image)
{
    const QString path = filePath(uuid);
    if (path.isEmpty())
        return;
    // A null image is remembered too, so the file about to be deleted is never read meanwhile.
    m_images.insert(uuid.toUpper(), image);
    if (image.isNull())
        m_fileWork.start([path] { removeFile(path); });
    else
        m_fileWork.start([path, image] { writeFile(path, image); });
}

void DropbarThumbnails::removeThumbnail(const QString& uuid)
{
    setThumbnail(uuid, QImage());
}

void DropbarThumbnails::removeThumbnailsExcept(const QSet<QString>& uuids)
{
    const QString folder = thumbnailsDirectory();
    if (folder.isEmpty())
        return;
    QSet<QString> kept;
    for (const QString& uuid : uuids)
        kept.insert(uuid.toUpper());
    const QStringList files = QDir(folder).entryList({QLatin1Char('*') + kExtension}, QDir::Files);
    for (const QString& name : files) {
        const QString uuid = name.chopped(kExtension.size());
        if (DropbarStacks::isValidUuid(uuid) && !kept.contains(uuid.toUpper()))
            removeThumbnail(uuid);
    }
}
