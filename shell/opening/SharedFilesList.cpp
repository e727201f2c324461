/*
 * Reads a property list of paths into file URLs, giving an empty list when the whole is unusable
 * and skipping single entries that are.
 */
#include "SharedFilesList.h"

#include "platform/os/DirectoryLocations.h"
#include "platform/os/PropertyList.h"

#include <QVariant>

QString SharedFilesList::path()
{
    return DirectoryLocations::shareExtensionSupportDirectory() + QLatin1Char('/') + kFileName;
}

QList<QUrl> SharedFilesList::read(const QString& path)
{
    const std::optional<QVariant> list = PropertyList::fromFile(path);
    if (!list || list->typeId() != QMetaType::QVariantList)
        return {};
    const QVariantList entries = list->toList();
    // An overlong list is dropped whole, not cut: 10000 entries pass, 10001 give nothing.
    if (entries.size() > kMaximumCount)
        return {};
    QList<QUrl> urls;
    for (const QVariant& entry : entries) {
        if (entry.typeId() != QMetaType::QString)
            continue;
        const QString filePath = entry.toString();
        // fromLocalFile takes the text as a path, so a "#" or "?" in a file name stays part of the
        // name.
        if (filePath.startsWith(QLatin1Char('/')) && !filePath.contains(QChar(u'\0')))
            urls.append(QUrl::fromLocalFile(filePath));
    }
    return urls;
}
