#include "Icons.h"

#include "platform/core/Logging.h"
#include "platform/gui/ImageHelpers.h"
#include "platform/os/DesktopEntry.h"
#include "platform/os/DirectoryLocations.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>

#include <memory>

namespace {

const QString kShownFolder = QStringLiteral("Shown");

// Encoded in memory first, so that a failed encoding leaves the file as it was.
bool writePng(const QImage& image, const QString& path, QString* error)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QSaveFile file(path);
    if (image.isNull() || !image.save(&buffer, "PNG")) {
        *error = QStringLiteral("No image");
        return false;
    }
    if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size() || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace

std::unique_ptr<Icons> Icons::makeShared()
{
    return std::make_unique<Icons>(DirectoryLocations::iconsDirectory());
}

Icons::Icons(const QString& iconPath)
    : m_iconPath(iconPath)
{
    if (!QDir().mkpath(m_iconPath)) {
        qCWarning(lcEngine).noquote() << QStringLiteral("Error creating Action Icons directory at: %1\n%2")
                                             .arg(m_iconPath, QStringLiteral("The folder cannot be created"));
    }
}

QString Icons::fullPath(qint64 actionId) const
{
    return m_iconPath + QLatin1Char('/') + QString::number(quint64(actionId)) + QStringLiteral(".png");
}

QString Icons::shownCopyPath(qint64 actionId) const
{
    return m_iconPath + QLatin1Char('/') + kShownFolder + QLatin1Char('/') + QString::number(quint64(actionId))
        + QStringLiteral(".png");
}

bool Icons::saveIcon(const QImage& image, qint64 actionId)
{
    QString error;
    if (!writePng(ImageHelpers::recomposite(image, kIconSide), fullPath(actionId), &error)) {
        qCWarning(lcEngine).noquote()
            << QStringLiteral("Error saving Action icon %1\n%2").arg(fullPath(actionId), error);
        return false;
    }
    QFile::remove(shownCopyPath(actionId));
    return true;
}

QImage Icons::cachedIcon(qint64 actionId) const
{
    // Always written as PNG above; most actions have none.
    return ImageHelpers::readImageFile(fullPath(actionId), "png");
}

bool Icons::shownCopyIsCurrent(qint64 actionId) const
{
    const QFileInfo original(fullPath(actionId));
    const QFileInfo copy(shownCopyPath(actionId));
    // The copy bears the time of the file it was made from: a file put in its place by anything but
    // saveIcon has another.
    return original.exists() && copy.exists() && copy.lastModified() == original.lastModified();
}

bool Icons::hasShownCopy(qint64 actionId, int side) const
{
    return side > 0 && shownCopyIsCurrent(actionId)
        && QImageReader(shownCopyPath(actionId), "png").size() == QSize(side, side);
}

QImage Icons::shownIcon(qint64 actionId, int side) const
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
    // In place, and before scaling, which would otherwise convert into a second full-size image.
    picture.convertTo(QImage::Format_ARGB32_Premultiplied);
    const QImage shown = picture.size() == QSize(side, side)
        ? picture
        : picture.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    saveShownCopy(shown, actionId, madeFrom);
    return shown;
}

void Icons::saveShownCopy(const QImage& shown, qint64 actionId, const QDateTime& madeFrom) const
{
    const QString path = shownCopyPath(actionId);
    QString error = QStringLiteral("The folder cannot be created");
    QFile written(path);
    if (QDir().mkpath(m_iconPath + QLatin1Char('/') + kShownFolder) && writePng(shown, path, &error)) {
        if (written.open(QIODevice::ReadWrite) && written.setFileTime(madeFrom, QFileDevice::FileModificationTime))
            return;
        error = written.errorString();
    }
    // A copy without the time of its file would be taken for one of another.
    QFile::remove(path);
    qCWarning(lcEngine).noquote() << QStringLiteral("Error saving Action icon %1\n%2").arg(path, error);
}

bool Icons::deleteIcon(qint64 actionId)
{
    QFile::remove(shownCopyPath(actionId));
    QFile file(fullPath(actionId));
    if (!file.remove()) {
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
