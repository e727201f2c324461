/*
 * Keeps a capped, newest-first list of shared results in the user defaults and announces changes
 * to it. An entry built by entryWithItem() goes to addItem(), which reads the stored list, edits
 * that copy and writes it back. Nothing is cached here, so items() shows what the setting holds.
 */
#include "RecentlySharedController.h"

#include "platform/core/StringHelpers.h"
#include "platform/gui/ImageHelpers.h"
#include "platform/os/UserDefaults.h"

#include <QBuffer>

namespace {

const QString kRecentlySharedKey = QStringLiteral("RecentlyShared");

QByteArray iconData(const QImage& icon)
{
    const QImage small = ImageHelpers::recomposite(icon, RecentlySharedController::kIconSide);
    if (small.isNull())
        return {};
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    small.save(&buffer, "PNG");
    return data;
}

} // namespace

QVariantMap RecentlySharedController::entryWithItem(
    const QString& item, const QString& subject, const QString& actionType, int type, const QImage& icon)
{
    // Both texts are filled in by one arg() call, so a "%2" inside the subject stays as it is.
    const QString title = QStringLiteral("%1 - %2").arg(
        StringHelpers::truncateToLength(subject, kTitleSubjectLength, true), actionType);
    return {
        {QStringLiteral("item"), item},
        {QStringLiteral("title"), title},
        {QStringLiteral("type"), type},
        {QStringLiteral("icon"), iconData(icon)},
    };
}

void RecentlySharedController::addItem(const QVariantMap& entry)
{
    QVariantList list = items();
    list.prepend(entry);
    // The oldest entry is last, so a 16th one pushes it out.
    while (list.size() > kMaxItems)
        list.removeLast();
    UserDefaults::standardUserDefaults().setValue(kRecentlySharedKey, list);
    emit itemsChanged();
}

QVariantList RecentlySharedController::items() const
{
    return UserDefaults::standardUserDefaults().arrayForKey(kRecentlySharedKey);
}

void RecentlySharedController::clearItems()
{
    UserDefaults::standardUserDefaults().removeValue(kRecentlySharedKey);
    emit itemsChanged();
}
