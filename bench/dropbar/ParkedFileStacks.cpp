/*
 * Writes small text files and describes each one as a stack in the Drop Bar's stored form. make
 * calls writeFile for every stack, and the file is closed when writeFile returns, before its
 * bookmark is taken.
 */
#include "ParkedFileStacks.h"

#include "engine/bookmarks/URLBookmarks.h"
#include "grid/dropbar/DropbarKeys.h"
#include "grid/dropbar/DropbarStacks.h"
#include "platform/os/DirectoryLocations.h"

#include <QFile>
#include <QUrl>
#include <QVariantMap>

namespace ParkedFileStacks {

QString writeFile(const QString& folder, const QString& name)
{
    const QString path = folder + QLatin1Char('/') + name;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("parked for later\n");
    return path;
}

QVariantList make(const QString& folder, int count)
{
    QVariantList stacks;
    for (int index = 0; index < count; ++index) {
        const QString name = QStringLiteral("parked-%1.txt").arg(index);
        // Ids start at 100001, so index 999 gets 101000. Names and ids repeat from call to call;
        // the uuid is asked for anew.
        stacks.append(QVariantMap {
            {DropbarKeys::kItems,
             QVariantList {
                 DropbarStacks::fileItem(URLBookmarks::getBookmarkData(QUrl::fromLocalFile(writeFile(folder, name))))}},
            {DropbarKeys::kTitle, name},
            {DropbarKeys::kId, qint64(index + 1 + 100000)},
            {DropbarKeys::kLocked, false},
            {DropbarKeys::kUuid, UUIDGenerator::uuid()},
        });
    }
    return stacks;
}

} // namespace ParkedFileStacks
