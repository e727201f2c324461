/*
 * Splits the server's catalogue into installed and available actions by matching names with the
 * installed files. merge cleans each entry's description, attaches the file where one matches, and
 * then appends installed actions that the catalogue does not list. Catalogue order is kept within
 * both lists.
 */
#include "CatalogueMerge.h"

#include "platform/core/StringHelpers.h"
#include "platform/gui/ImageHelpers.h"

#include <QHash>
#include <QSet>

namespace CatalogueMerge {

namespace {

constexpr qsizetype kMaxDescriptionCharacters = 200;
constexpr int kInstalledIconSide = 32;

QbAction installedExtra(const ActionFilePtr& file)
{
    QbAction action;
    action.name = file->actionName();
    action.description = cleanDescription(file->actionDescription());
    action.version = file->version();
    action.iconForInternal = ImageHelpers::recomposite(file->icon(), kInstalledIconSide);
    action.runsSandboxed = file->runsSandboxed();
    action.isInstalled = true;
    action.actionFile = file;
    return action;
}

} // namespace

QString cleanDescription(const QString& description)
{
    QString text = description;
    text.replace(QLatin1String("\\n"), QLatin1String("\n"));
    QString kept = StringHelpers::truncateToCharacters(text, kMaxDescriptionCharacters, kMaxDescriptionCharacters);
    if (kept.size() == text.size())
        return text;
    // A shortened text is cut back to its last space so that no word is halved: with that space at
    // index 195, 195 characters and three dots remain. Without a space the cut stays where it
    // fell.
    const qsizetype lastSpace = kept.lastIndexOf(QLatin1Char(' '));
    if (lastSpace >= 0)
        kept.truncate(lastSpace);
    return kept + QStringLiteral("...");
}

Lists merge(QList<QbAction> entries, const ActionFileList& installedFiles)
{
    // Where two files share a name, the first is matched. Nameless files are skipped here and
    // below.
    QHash<QString, ActionFilePtr> installedByName;
    for (const ActionFilePtr& file : installedFiles) {
        if (!file->actionName().isEmpty() && !installedByName.contains(file->actionName()))
            installedByName.insert(file->actionName(), file);
    }

    // With entries A and B and files B and C, installed becomes B, C and available becomes A.
    Lists lists;
    QSet<QString> listedNames;
    for (QbAction& entry : entries) {
        entry.description = cleanDescription(entry.description);
        listedNames.insert(entry.name);
        if (const ActionFilePtr file = installedByName.value(entry.name)) {
            entry.isInstalled = true;
            entry.actionFile = file;
            lists.installed.append(entry);
        } else {
            lists.available.append(entry);
        }
    }
    for (const ActionFilePtr& file : installedFiles) {
        if (!file->actionName().isEmpty() && !listedNames.contains(file->actionName()))
            lists.installed.append(installedExtra(file));
    }
    return lists;
}

} // namespace CatalogueMerge
