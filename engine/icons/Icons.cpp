#include "Icons.h"

#include "platform/core/Logging.h"
#include "platform/gui/ImageHelpers.h"
#include "platform/os/DesktopEntry.h"
#include "platform/os/DirectoryLocations.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <memory>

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

bool Icons::saveIcon(const QImage& image, qint64 actionId)
{
    const QImage redrawn = ImageHelpers::recomposite(image, kIconSide);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QSaveFile file(fullPath(actionId));
    if (redrawn.isNull() || !redrawn.save(&buffer, "PNG") || !file.open(QIODevice::WriteOnly)
        || file.write(png) != png.size() || !file.commit()) {
        qCWarning(lcEngine).noquote() << QStringLiteral("Error saving Action icon %1\n%2")
                                             .arg(fullPath(actionId),
                                                  redrawn.isNull() ? QStringLiteral("No image") : file.errorString());
        return false;
    }
    return true;
}

QImage Icons::cachedIcon(qint64 actionId) const
{
    // Always written as PNG above; most actions have none.
    return ImageHelpers::readImageFile(fullPath(actionId), "png");
}

bool Icons::deleteIcon(qint64 actionId)
{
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
