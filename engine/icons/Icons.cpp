#include "Icons.h"

#include "engine/EngineHooks.h"
#include "engine/catalogue/ResourceImages.h"
#include "engine/database/GridDatabase.h"
#include "engine/gridaction/GridAction.h"
#include "platform/DesktopEntry.h"
#include "platform/DirectoryLocations.h"
#include "platform/ImageHelpers.h"
#include "platform/Logging.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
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

QImage Icons::getIcon(const GridAction& gridAction) const
{
    const ActionFilePtr actionFile = gridAction.actionFile();
    QImage chosen;
    if (!gridAction.bundledIcon().isEmpty()) {
        chosen = ResourceImages::imageNamed(gridAction.bundledIcon(), kIconSide);
    } else if (actionFile && actionFile->isBundle() && gridAction.usingDefaultIcon() && !gridAction.isFolderOrApp()
               && !actionFile->useSelectedItemNameAndIcon()) {
        return actionFile->icon();
    } else {
        chosen = QImageReader(fullPath(gridAction.aId())).read();
    }
    if (!chosen.isNull())
        return chosen;

    if (!actionFile)
        return {};
    const bool usesPathIcon = gridAction.isFolderOrApp()
        ? !gridAction.isReferencedPathMissing()
        : actionFile->useSelectedItemNameAndIcon() && !gridAction.isReferencedPathMissing();
    const QString path = gridAction.referencedPath();
    if (usesPathIcon && !path.isEmpty()) {
        const QImage pathIcon = iconForPath(path);
        if (!pathIcon.isNull())
            return pathIcon;
    }
    return actionFile->icon();
}

void Icons::refreshIcon(const GridAction& gridAction)
{
    QFile::remove(fullPath(gridAction.aId()));
    const QImage icon = getIcon(gridAction);
    if (!icon.isNull())
        saveIcon(icon, gridAction.aId());
}

void Icons::updateOutdatedActionIcons()
{
    qCInfo(lcEngine).noquote() << QStringLiteral("Updating action icons");
    for (const GridActionPtr& gridAction : GridDatabase::sharedGridDatabase().getAllActions()) {
        if (gridAction->usingDefaultIcon())
            refreshIcon(*gridAction);
    }
    EngineHooks::shared().grid.prepareGrid();
}

void Icons::updateMailActionIcon()
{
    const GridActionPtr gridAction = GridDatabase::sharedGridDatabase().getGridActionWithType(QStringLiteral("Email"));
    if (gridAction && gridAction->usingDefaultIcon())
        refreshIcon(*gridAction);
}
