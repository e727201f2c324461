/*
 * Turns the catalogue entries into the items of the add menu in a single pass, keeping the order
 * they come in. Headings are put in as the pass reaches certain entries, so the layout depends on
 * that order: the file actions first, then the other built-in actions, then the user scripts.
 * Names are compared in their unlocalized form and translated only for the title.
 */
#include "AddActionMenuBuilder.h"

#include "engine/catalogue/LocalizedActionNames.h"
#include "engine/catalogue/ResourceImages.h"
#include "platform/gui/ImageHelpers.h"

namespace {

// Made when the menu is first built, not at start-up.
const QStringList& preferredNames()
{
    static const QStringList names {
        QStringLiteral("Open Application"),
        QStringLiteral("Move Files"),
        QStringLiteral("Copy Files"),
        QStringLiteral("Rename & Move Files"),
        QStringLiteral("Rename & Copy Files"),
        QStringLiteral("Email"),
        QStringLiteral("Imgur"),
        QStringLiteral("Amazon S3"),
        QStringLiteral("SFTP Upload"),
        QStringLiteral("FTP Upload"),
        QStringLiteral("Shorten URL"),
        QStringLiteral("Open URL"),
        QStringLiteral("Resize Images"),
        QStringLiteral("Convert Images"),
        QStringLiteral("Run Shortcut"),
        QStringLiteral("Save Text"),
        AddActionMenuBuilder::kMoveToTrash,
    };
    return names;
}

// Templates are matched by exact name and never offered in the menu.
bool isTemplate(const QString& name)
{
    return name == QLatin1String("Custom Action Ruby Template")
        || name == QLatin1String("Custom Action Python Template");
}

// The last of the file actions, after which the built-in section starts.
constexpr QLatin1StringView kLastFileAction("Rename & Copy Files");
constexpr int kIconSide = 32;
// Drawn at twice the side, so that the icons stay sharp on double-density screens.
constexpr qreal kIconPixelRatio = 2.0;
// Equals kIconSide times kIconPixelRatio, so the three must change together. Icons are requested
// at this size, then drawn 32 points wide.
constexpr int kIconPixels = 64;

QImage menuIcon(const QImage& image)
{
    return ImageHelpers::recomposite(image, kIconSide, kIconPixelRatio);
}

} // namespace

QStringList AddActionMenuBuilder::preferredOrder(bool gridHoldsMoveToTrash)
{
    // A copy, so removing a name leaves the shared list whole for the next call.
    QStringList order = preferredNames();
    if (gridHoldsMoveToTrash)
        order.removeAll(kMoveToTrash);
    return order;
}

ModernMenuItems
AddActionMenuBuilder::build(const ActionFileList& entries, bool gridHoldsMoveToTrash, const Choices& choices)
{
    ModernMenuItems items;
    // Called at most once per menu, from one of two places. Both items carry a null entry, unlike
    // the add items, which carry the entry to add.
    const auto addDevelopItems = [&] {
        items.append(std::make_shared<ModernMenuItemData>(
            ModernMenuItemData::developActionTitle(),
            menuIcon(ResourceImages::imageNamed(QStringLiteral("bundle"), kIconPixels)), choices.developAction,
            choices.target, nullptr, false, false, true));
        items.append(std::make_shared<ModernMenuItemData>(
            getMoreActionsTitle(), menuIcon(ResourceImages::imageNamed(QStringLiteral("extend"), kIconPixels)),
            choices.getMoreActions, choices.target, nullptr, false, false, true));
    };

    // For "Move Files", "Rename & Copy Files", "Email" and one user script, the menu reads: the
    // two file actions, separator, built-in heading, "Email", the develop and get-more items,
    // separator, add-on heading, the script.
    bool addOnsStarted = false;
    bool builtInSectionAdded = false;
    bool developItemsAdded = false;
    for (const ActionFilePtr& entry : entries) {
        const QString& name = entry->actionName();
        // Skipped before the section checks, so a template that is the first user script doesn't
        // open the add-on section.
        if (isTemplate(name) || (gridHoldsMoveToTrash && name == kMoveToTrash))
            continue;
        if (entry->isUserScript() && !addOnsStarted) {
            addOnsStarted = true;
            // The two extra items close the built-in section. If that section never started, they
            // wait for the end of the menu.
            if (builtInSectionAdded && !developItemsAdded) {
                addDevelopItems();
                developItemsAdded = true;
            }
            items.append(ModernMenuItemData::separator());
            items.append(ModernMenuItemData::sectionWithTitle(tr("Add-on Actions")));
        }
        // Once the add-on section is open only user scripts are added, so a built-in entry must
        // come before the first of them to be shown.
        if (!addOnsStarted || entry->isUserScript()) {
            items.append(std::make_shared<ModernMenuItemData>(LocalizedActionNames::localizedStringForKey(name),
                                                              menuIcon(entry->icon(kIconPixels)), choices.addAction,
                                                              choices.target, entry, false, false, true));
        }
        // Checked after the entry itself was added, which puts the heading below the last file
        // action.
        if (name == kLastFileAction && !builtInSectionAdded) {
            items.append(ModernMenuItemData::separator());
            items.append(ModernMenuItemData::sectionWithTitle(tr("Built-in Actions")));
            builtInSectionAdded = true;
        }
    }
    // Reached with the flag unset when there are no user scripts, or when they came before any
    // built-in section. The two items are thus in every menu, even one built from no entries.
    if (!developItemsAdded)
        addDevelopItems();
    return items;
}
