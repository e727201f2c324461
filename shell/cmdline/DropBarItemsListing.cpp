/*
 * Turns the Drop Bar's stored list into a reply in two steps: the loosely typed variants are first
 * read into plain stack and item structs, then written out as text or JSON. Type checks happen
 * only in the first step, so both writers can rely on what they get. An unreachable or empty Drop
 * Bar is answered before either step.
 */
#include "DropBarItemsListing.h"

#include "engine/bookmarks/URLBookmarks.h"
#include "grid/dropbar/DropbarKeys.h"
#include "platform/core/StringHelpers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QVariantMap>

#include <optional>

namespace DropBarItemsListing {

namespace {

// The 77 characters kept and the three dots make 80, so a shortened text is as long as the longest
// one shown whole. Change both numbers together.
constexpr qsizetype kMaxShownCharacters = 80;
constexpr qsizetype kTruncatedCharacters = 77;

struct ListedItem
{
    bool isFile = false;
    QString value; // the path of a file, the whole text of a text
};

struct ListedStack
{
    // Zero-based position in the Drop Bar's own list, which can differ from the position in the
    // list of listed stacks.
    qsizetype index = 0;
    QString name;
    QList<ListedItem> items;
};

// Gives an empty string for a missing key and for a value of another type as well, so callers need
// a single test before falling back.
QString nonEmptyText(const QVariantMap& map, const QString& key)
{
    const QVariant value = map.value(key);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

// Nothing is returned for an element that cannot be shown, and the caller then leaves it out.
std::optional<ListedItem> listedItem(const QVariant& element)
{
    if (element.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap item = element.toMap();
    const QString type = nonEmptyText(item, DropbarKeys::kType);
    if (type == DropbarKeys::kFileType) {
        const QVariant data = item.value(DropbarKeys::kData);
        if (data.typeId() != QMetaType::QByteArray)
            return std::nullopt;
        // The file is stored as a bookmark, not as a path, so it has to be resolved first; an
        // empty path counts as a file that was not found.
        const QString path = URLBookmarks::urlFromBookmark(data.toByteArray()).path();
        if (path.isEmpty())
            return std::nullopt;
        return ListedItem {true, path};
    }
    // The type of the value is checked, not its length, so an empty text is still listed.
    const QVariant string = item.value(DropbarKeys::kString);
    if (type == DropbarKeys::kTextType && string.typeId() == QMetaType::QString)
        return ListedItem {false, string.toString()};
    return std::nullopt;
}

QList<ListedStack> listedStacks(const QVariantList& dropbars)
{
    QList<ListedStack> stacks;
    // Starts at 1 to pass over the Drop Bar item. If element 2 of four is not a dictionary, the
    // stacks at 1 and 3 are listed with indexes 0 and 2, which are the positions other commands
    // expect.
    for (qsizetype position = 1; position < dropbars.size(); ++position) {
        const QVariant& element = dropbars.at(position);
        if (element.typeId() != QMetaType::QVariantMap)
            continue;
        const QVariantMap stack = element.toMap();
        ListedStack listed;
        listed.index = position - 1;
        listed.name = nonEmptyText(stack, DropbarKeys::kName);
        // The name falls back to the title and then to a made-up label such as "Stack 2", so every
        // listed stack has something to be called by.
        if (listed.name.isEmpty())
            listed.name = nonEmptyText(stack, DropbarKeys::kTitle);
        if (listed.name.isEmpty())
            listed.name = QStringLiteral("Stack %1").arg(listed.index);
        // A stack without a usable item list is kept with no items, because dropping it would hide
        // an index that is in use.
        const QVariant items = stack.value(DropbarKeys::kItems);
        if (items.typeId() == QMetaType::QVariantList) {
            for (const QVariant& item : items.toList()) {
                if (const std::optional<ListedItem> shown = listedItem(item))
                    listed.items.append(*shown);
            }
        }
        stacks.append(listed);
    }
    return stacks;
}

QString textReply(const QList<ListedStack>& stacks)
{
    QString reply = QStringLiteral("\nCurrent Drop Bar Items:\n");
    for (const ListedStack& stack : stacks) {
        reply += QString::number(stack.index) + QStringLiteral(": ") + stack.name + QStringLiteral(":\n");
        for (const ListedItem& item : stack.items) {
            if (item.isFile)
                reply += QStringLiteral("  - File: ") + item.value + QLatin1Char('\n');
            else
                reply += QStringLiteral("  - Text: \"") + shownText(item.value) + QStringLiteral("\"\n");
        }
        if (stack.items.isEmpty())
            reply += QStringLiteral("  (Empty)\n");
    }
    // Reached when the list had elements after the first but none was a dictionary; the heading is
    // then followed by this line.
    if (stacks.isEmpty())
        reply += QStringLiteral("Drop Bar is empty.\n");
    return reply;
}

QString jsonText(const QJsonArray& array)
{
    // The writer ends with a line feed; the tool adds its own after every reply.
    QByteArray json = QJsonDocument(array).toJson(QJsonDocument::Indented);
    if (json.endsWith('\n'))
        json.chop(1);
    return QString::fromUtf8(json);
}

// Texts are given in full here, unlike in the text listing. The index is not written, and the
// place in the array matches it only as long as no element was skipped.
QString jsonReply(const QList<ListedStack>& stacks)
{
    QJsonArray array;
    for (const ListedStack& stack : stacks) {
        QJsonArray items;
        for (const ListedItem& item : stack.items) {
            if (item.isFile)
                items.append(QJsonObject {{QStringLiteral("type"), QStringLiteral("file")},
                                          {QStringLiteral("path"), item.value}});
            else
                items.append(QJsonObject {{QStringLiteral("type"), QStringLiteral("text")},
                                          {QStringLiteral("content"), item.value}});
        }
        array.append(QJsonObject {{QStringLiteral("stackName"), stack.name}, {QStringLiteral("items"), items}});
    }
    return jsonText(array);
}

} // namespace

QString reply(const QVariantList& dropbars, bool json)
{
    // A script gets a valid empty array even when the Drop Bar could not be reached; only the text
    // form tells that apart from an empty Drop Bar.
    if (dropbars.isEmpty())
        return json ? QStringLiteral("[]") : QStringLiteral("Error: Could not access Drop Bar items.");
    if (dropbars.size() == 1)
        return json ? jsonText(QJsonArray()) : QStringLiteral("Drop Bar is empty.");
    const QList<ListedStack> stacks = listedStacks(dropbars);
    return json ? jsonReply(stacks) : textReply(stacks);
}

QString shownText(const QString& text)
{
    return StringHelpers::truncateToCharacters(text, kMaxShownCharacters, kTruncatedCharacters, QStringLiteral("..."));
}

} // namespace DropBarItemsListing
