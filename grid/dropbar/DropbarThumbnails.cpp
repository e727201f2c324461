#include "DropbarThumbnails.h"

#include "grid/dropbar/DropbarStacks.h"
#include "platform/core/Logging.h"
#include "platform/gui/ImageHelpers.h"
#include "platform/os/DirectoryLocations.h"
#include "platform/os/PrivateDirectory.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

#include <algorithm>

namespace {

const QString kThumbnailsFolderName = QStringLiteral("Drop Bar Thumbnails");
const QString kExtension = QStringLiteral(".png");
// Some 370 thumbnails of 150 by 150 pixels, or thousands of the small copies the grid draws: more than
// a grid shows at once, so drawing it never reads the same file twice.
constexpr qsizetype kReadCacheKiB = 32 * 1024;

void writeFile(const QString& path, const QImage& image)
{
    QString error;
    if (!PrivateDirectory::make(QFileInfo(path).path(), &error)) {
        qCWarning(lcGrid).noquote() << QStringLiteral("Error writing Drop Bar thumbnail at %1\n%2").arg(path, error);
        return;
    }
    QSaveFile file(path);
    QImageWriter writer(&file, "png");
    if (!PrivateDirectory::openForWriting(file) || !writer.write(image) || !file.commit())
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
    : m_read(kReadCacheKiB)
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

QString DropbarThumbnails::readKey(const QString& uuid, int side)
{
    return side > 0 ? uuid.toUpper() + QLatin1Char('@') + QString::number(side) : uuid.toUpper();
}

QImage DropbarThumbnails::thumbnail(const QString& uuid, int side)
{
    const QString key = readKey(uuid, side);
    if (const QImage* read = m_read.object(key))
        return *read;
    QImage image = fullThumbnail(uuid);
    if (side > 0) {
        m_sides.insert(side);
        if (!image.isNull() && image.size() != QSize(side, side))
            image = image.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    // A set image is kept in m_images already; its copies at a side are kept like those read. A stack
    // without a thumbnail costs a little too, so that no number of them grows the cache unbounded.
    if (side > 0 || !m_images.contains(uuid.toUpper()))
        m_read.insert(key, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes() / 1024));
    return image;
}

QImage DropbarThumbnails::fullThumbnail(const QString& uuid) const
{
    const QString key = uuid.toUpper();
    const auto set = m_images.constFind(key);
    if (set != m_images.cend())
        return *set;
    if (const QImage* read = m_read.object(key))
        return *read;
    // Nothing of this stack is being written or deleted: that would have put it in m_images.
    const QString path = filePath(uuid);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return {};
    return ImageHelpers::readImageFile(path, "png");
}

void DropbarThumbnails::setThumbnail(const QString& uuid, const QImage& image)
{
    const QString path = filePath(uuid);
    if (path.isEmpty())
        return;
    // A null image is remembered too, so the file about to be deleted is never read meanwhile.
    m_read.remove(uuid.toUpper());
    for (const int side : std::as_const(m_sides))
        m_read.remove(readKey(uuid, side));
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
    // Unsorted: sorting thousands of names by the locale would cost more than looking at them.
    QDirIterator files(folder, {QLatin1Char('*') + kExtension}, QDir::Files);
    while (files.hasNext()) {
        files.next();
        const QString uuid = files.fileName().chopped(kExtension.size());
        if (DropbarStacks::isValidUuid(uuid) && !kept.contains(uuid.toUpper()))
            removeThumbnail(uuid);
    }
}
