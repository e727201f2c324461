/*
 * Reads and builds the variant maps that describe stacks and their items, with no state of its
 * own. The other readers go through items(), which makes a damaged list look like an empty one, so
 * they need no checks for it. Functions that deal with files resolve the bookmark on each call, so
 * their answers can change as files move or vanish while the map stays the same.
 */
#include "DropbarStacks.h"

#include "engine/bookmarks/URLBookmarks.h"
#include "grid/dropbar/DropbarKeys.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace DropbarStacks {

using namespace DropbarKeys;

QVariantList items(const QVariantMap& stack)
{
    const QVariant value = stack.value(kItems);
    return value.typeId() == QMetaType::QVariantList ? value.toList() : QVariantList();
}

bool isFileItem(const QVariant& item)
{
    return item.toMap().value(kType).toString() == kFileType;
}

bool isTextStack(const QVariantMap& stack)
{
    const QVariantList stackItems = items(stack);
    // The first item decides for the whole stack; an empty stack is neither a text stack nor a
    // file stack.
    return !stackItems.isEmpty() && !isFileItem(stackItems.first());
}

bool isLocked(const QVariantMap& stack)
{
    return stack.value(kLocked).toBool();
}

bool hasName(const QVariantMap& stack)
{
    // Tests for the key, not the value, so an empty name still counts as a name.
    return stack.contains(kName);
}

QString uuid(const QVariantMap& stack)
{
    return stack.value(kUuid).toString();
}

qint64 id(const QVariantMap& stack)
{
    return stack.value(kId).toLongLong();
}

QString displayName(const QVariantMap& stack)
{
    if (hasName(stack))
        return stack.value(kName).toString();
    const QVariantList stackItems = items(stack);
    // Three files without a name give "3 Items"; a single file falls through to its title, and so
    // do texts, however many.
    if (stackItems.size() > 1 && isFileItem(stackItems.first()))
        return QCoreApplication::translate("DropbarController", "%1 Items").arg(stackItems.size());
    return stack.value(kTitle).toString();
}

QStringList snippets(const QVariantMap& stack)
{
    QStringList texts;
    for (const QVariant& item : items(stack)) {
        const QVariantMap fields = item.toMap();
        // Goes by the string itself rather than the item's type, so a value that is no string is
        // skipped instead of converted.
        if (fields.value(kString).typeId() == QMetaType::QString)
            texts.append(fields.value(kString).toString());
    }
    return texts;
}

QList<QUrl> resolvableFileUrls(const QVariantMap& stack)
{
    QList<QUrl> urls;
    for (const QVariant& item : items(stack)) {
        if (!isFileItem(item))
            continue;
        const QUrl url = URLBookmarks::urlFromBookmark(item.toMap().value(kData).toByteArray());
        if (!url.isEmpty())
            urls.append(url);
    }
    return urls;
}

QList<QUrl> itemUrls(const QVariantMap& stack)
{
    QList<QUrl> urls;
    for (const QVariant& item : items(stack)) {
        const QVariantMap fields = item.toMap();
        // A text without a saved path gives an empty address and is dropped below. Whether a saved
        // copy still exists is not checked here.
        const QUrl url = isFileItem(item) ? URLBookmarks::urlFromBookmark(fields.value(kData).toByteArray())
                                          : QUrl::fromLocalFile(fields.value(kPath).toString());
        if (!url.isEmpty())
            urls.append(url);
    }
    return urls;
}

bool hasMissingSource(const QVariantMap& stack)
{
    for (const QVariant& item : items(stack)) {
        if (!isFileItem(item))
            continue;
        if (!URLBookmarks::leadsToExistingFile(item.toMap().value(kData).toByteArray()))
            return true;
    }
    return false;
}

QString fileTitle(const QString& path)
{
    // Cleaning removes a trailing slash, without which a folder would have no title: "/a/Photos/"
    // gives "Photos", not an empty name.
    return QFileInfo(QDir::cleanPath(path)).fileName();
}

QVariantMap fileItem(const QByteArray& bookmarkData)
{
    return {{kType, kFileType}, {kData, bookmarkData}};
}

QVariantMap textItem(const QString& text, const QString& savedPath)
{
    return {{kType, kTextType}, {kString, text}, {kPath, savedPath}};
}

qsizetype indexWithUuid(const QVariantList& dropbars, const QString& wanted)
{
    // A stack without a uuid reads as an empty one, so an empty search would otherwise match it.
    if (wanted.isEmpty())
        return -1;
    for (qsizetype index = 1; index < dropbars.size(); ++index) {
        if (uuid(dropbars.at(index).toMap()).compare(wanted, Qt::CaseInsensitive) == 0)
            return index;
    }
    // Same value as DropbarStore::kNotFound, which callers compare against.
    return -1;
}

bool isValidUuid(const QString& uuid)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    return pattern.match(uuid).hasMatch();
}

} // namespace DropbarStacks
