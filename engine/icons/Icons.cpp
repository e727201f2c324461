#include "Icons.h"

#include "platform/core/Logging.h"
#include "platform/gui/ImageHelpers.h"
#include "platform/os/DesktopEntry.h"
#include "platform/os/DirectoryLocations.h"
#include "platform/os/PrivateDirectory.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QMutex>
#include <QSaveFile>
#include <QTemporaryFile>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

const QString kShownFolder = QStringLiteral("Shown");

// Every cache draws from the same count, so that a generation never means two files.
std::atomic<quint64> s_nextGeneration {1};

// Encoded apart from writing, so that a failed encoding leaves the file as it was and the encoding
// holds no lock.
QByteArray encodePng(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "PNG"))
        return {};
    return png;
}

bool writeFile(const QByteArray& png, const QString& path, QString* error)
{
    if (png.isEmpty()) {
        *error = QStringLiteral("No image");
        return false;
    }
    QSaveFile file(path);
    if (!PrivateDirectory::openForWriting(file) || file.write(png) != png.size() || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace

struct Icons::Files
{
    explicit Files(const QString& path)
        : iconPath(path)
    {
    }

    QString fullPath(qint64 actionId) const
    {
        return iconPath + QLatin1Char('/') + QString::number(quint64(actionId)) + QStringLiteral(".png");
    }

    QString shownCopyPath(qint64 actionId) const
    {
        return iconPath + QLatin1Char('/') + kShownFolder + QLatin1Char('/') + QString::number(quint64(actionId))
            + QStringLiteral(".png");
    }

    quint64 generation(qint64 actionId) const
    {
        QMutexLocker locker(&lock);
        return generations.value(actionId, firstGeneration);
    }

    // Called with the lock held, after the row's file changed.
    void changed(qint64 actionId) { generations.insert(actionId, s_nextGeneration++); }

    QImage cachedIcon(qint64 actionId) const
    {
        // Always written as PNG by saveIcon; most actions have none.
        return ImageHelpers::readImageFile(fullPath(actionId), "png");
    }

    bool shownCopyIsCurrent(qint64 actionId) const
    {
        const QFileInfo original(fullPath(actionId));
        const QFileInfo copy(shownCopyPath(actionId));
        // The copy bears the time of the file it was made from: a file put in its place by anything but
        // saveIcon has another.
        return original.exists() && copy.exists() && copy.lastModified() == original.lastModified();
    }

    QImage shownIcon(qint64 actionId, int side, quint64 madeForGeneration) const
    {
        if (side < 1)
            return {};
        if (shownCopyIsCurrent(actionId)) {
            QFile file(shownCopyPath(actionId));
            QImageReader reader(&file, "png");
            reader.setAutoDetectImageFormat(false);
            QImage copy;
            if (file.open(QIODevice::ReadOnly) && reader.size() == QSize(side, side) && reader.read(&copy)) {
                copy.convertTo(QImage::Format_ARGB32_Premultiplied);
                return copy;
            }
        }
        const QDateTime madeFrom = QFileInfo(fullPath(actionId)).lastModified();
        QImage picture = cachedIcon(actionId);
        if (picture.isNull())
            return {};
        largePicturesDecoded.fetch_add(1, std::memory_order_relaxed);
        // In place, and before scaling, which would otherwise convert into a second full-size image.
        picture.convertTo(QImage::Format_ARGB32_Premultiplied);
        const QImage shown = picture.size() == QSize(side, side)
            ? picture
            : picture.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        saveShownCopy(shown, actionId, madeFrom, madeForGeneration);
        return shown;
    }

    // Writes the small copy bearing the time of the file it was made from, unless that file has been
    // replaced or deleted since the picture was asked for; a failure is logged. The copy is written
    // under a name of its own without the lock, which the main thread takes at every paint of an icon
    // still waiting: only the check and the rename into place hold it.
    void saveShownCopy(const QImage& shown, qint64 actionId, const QDateTime& madeFrom, quint64 madeForGeneration) const
    {
        const QString path = shownCopyPath(actionId);
        const QString folder = iconPath + QLatin1Char('/') + kShownFolder;
        QTemporaryFile written(folder + QStringLiteral("/XXXXXX.part"));
        QString error;
        if (PrivateDirectory::make(folder, &error)) {
            const QByteArray png = encodePng(shown);
            // A copy without the time of its file would be taken for one of another.
            if (!png.isEmpty() && written.open() && written.write(png) == png.size() && written.flush()
                && written.setFileTime(madeFrom, QFileDevice::FileModificationTime)) {
                written.close();
                QMutexLocker locker(&lock);
                // A copy of an older file put over the newer one's would show the old icon at the next opening.
                if (generations.value(actionId, firstGeneration) != madeForGeneration)
                    return;
                if (std::rename(QFile::encodeName(written.fileName()).constData(), QFile::encodeName(path).constData())
                    == 0)
                    return;
                error = QString::fromLocal8Bit(std::strerror(errno));
            } else {
                error = png.isEmpty() ? QStringLiteral("No image") : written.errorString();
            }
        }
        qCWarning(lcEngine).noquote() << QStringLiteral("Error saving Action icon %1\n%2").arg(path, error);
    }

    const QString iconPath;
    // Guards generations, and keeps each change of a row's files whole.
    mutable QMutex lock;
    // The rows whose file changed since the cache was made.
    QHash<qint64, quint64> generations;
    const quint64 firstGeneration = s_nextGeneration++;
    mutable std::atomic<quint64> largePicturesDecoded {0};
};

std::unique_ptr<Icons> Icons::makeShared()
{
    return std::make_unique<Icons>(DirectoryLocations::iconsDirectory());
}

Icons::Icons(const QString& iconPath)
    : m_files(std::make_shared<Files>(iconPath))
{
    QString error;
    if (!PrivateDirectory::make(iconPath, &error))
        qCWarning(lcEngine).noquote()
            << QStringLiteral("Error creating Action Icons directory at: %1\n%2").arg(iconPath, error);
}

const QString& Icons::iconPath() const
{
    return m_files->iconPath;
}

QString Icons::fullPath(qint64 actionId) const
{
    return m_files->fullPath(actionId);
}

QString Icons::shownCopyPath(qint64 actionId) const
{
    return m_files->shownCopyPath(actionId);
}

quint64 Icons::generation(qint64 actionId) const
{
    return m_files->generation(actionId);
}

bool Icons::saveIcon(const QImage& image, qint64 actionId)
{
    const QString path = fullPath(actionId);
    const QByteArray png = encodePng(ImageHelpers::recomposite(image, kIconSide));
    QString error;
    QMutexLocker locker(&m_files->lock);
    if (!writeFile(png, path, &error)) {
        locker.unlock();
        qCWarning(lcEngine).noquote() << QStringLiteral("Error saving Action icon %1\n%2").arg(path, error);
        return false;
    }
    QFile::remove(shownCopyPath(actionId));
    m_files->changed(actionId);
    return true;
}

QImage Icons::cachedIcon(qint64 actionId) const
{
    return m_files->cachedIcon(actionId);
}

quint64 Icons::largePicturesDecoded() const
{
    return m_files->largePicturesDecoded.load(std::memory_order_relaxed);
}

bool Icons::hasShownCopy(qint64 actionId, int side) const
{
    return side > 0 && m_files->shownCopyIsCurrent(actionId)
        && QImageReader(shownCopyPath(actionId), "png").size() == QSize(side, side);
}

QImage Icons::shownIcon(qint64 actionId, int side) const
{
    return m_files->shownIcon(actionId, side, generation(actionId));
}

Icons::ShownIconJob Icons::shownIconJob(qint64 actionId, int side) const
{
    return [files = m_files, actionId, side, generation = generation(actionId)] {
        return files->shownIcon(actionId, side, generation);
    };
}

bool Icons::deleteIcon(qint64 actionId)
{
    QMutexLocker locker(&m_files->lock);
    QFile::remove(shownCopyPath(actionId));
    QFile file(fullPath(actionId));
    const bool removed = file.remove();
    m_files->changed(actionId);
    locker.unlock();
    if (!removed) {
        qCWarning(lcEngine).noquote()
            << QStringLiteral("Error deleting Action icon %1\n%2").arg(file.fileName(), file.errorString());
        return false;
    }
    return true;
}

QImage Icons::iconForPath(const QString& path)
{
    if (QFileInfo(path).suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0) {
        if (const auto entry = DesktopEntry::load(path)) {
            const QImage icon = entry->icon(kIconSide);
            if (!icon.isNull())
                return ImageHelpers::recomposite(icon, kIconSide);
        }
    }
    return ImageHelpers::imageWithPreviewOfFileAtPath(path, QSize(kIconSide, kIconSide), true);
}
