/*
 * Checks which rows the add-action menu gets from a catalogue, and in what order, without a grid,
 * a window or files on disk. Catalogues are written as lists of names and turned into entries by
 * catalogue(); the builder's result is turned back into short texts by rows(), so a whole menu can
 * be compared as one list. A second test checks the preferred order by itself.
 */
#include "action_editing/menu/AddActionMenuBuilder.h"

#include <gtest/gtest.h>

namespace {

// "~" marks a user-installed action in a catalogue.
ActionFileList catalogue(const QStringList& names)
{
    ActionFileList entries;
    for (const QString& name : names) {
        auto entry = std::make_shared<ActionFile>();
        // The marker is cut off the name and kept as a flag: "~Tweet" becomes the user script
        // "Tweet", and "Open URL" stays a built-in.
        entry->setActionName(name.startsWith('~') ? name.mid(1) : name);
        entry->setIsUserScript(name.startsWith('~'));
        entries.append(entry);
    }
    return entries;
}

// A row as text: "-" a separator, "[Title]" a section, else the title with "+" when it carries its
// catalogue entry.
QStringList rows(const ModernMenuItems& items)
{
    QStringList texts;
    for (const ModernMenuItemPtr& item : items) {
        if (item->isSeparator())
            texts.append("-");
        else if (item->isSection())
            texts.append("[" + item->title() + "]");
        else
            texts.append(item->title() + (item->representedObject() ? "+" : ""));
    }
    return texts;
}

struct BuildCase
{
    const char* name;
    QStringList entries;
    // Stands in for looking at the grid: the builder is told whether "Move to Trash" is already
    // there and leaves that row out if so.
    bool gridHoldsMoveToTrash;
    QStringList rows;
};

class AddActionMenuContents : public ::testing::TestWithParam<BuildCase>
{
};

TEST_P(AddActionMenuContents, ListsTheCatalogueUnderItsSectionsWithTheDevelopRows)
{
    const ModernMenuItems items
        = AddActionMenuBuilder::build(catalogue(GetParam().entries), GetParam().gridHoldsMoveToTrash, {});
    EXPECT_EQ(rows(items), GetParam().rows);
}

// These five form the first group of the menu, above the first separator and without a section
// title.
const QStringList kFileActions {"Open Application", "Move Files", "Copy Files", "Rename & Move Files",
                                "Rename & Copy Files"};

// The templates never become rows of their own, not even as user scripts. The develop rows close
// the built-in section; when there is no such section, they come last, after the add-ons. In the
// second case "Save Text" follows the add-on "Tweet" and is dropped, while the add-on "Upload"
// behind it is still listed.
INSTANTIATE_TEST_SUITE_P(
    Catalogues,
    AddActionMenuContents,
    ::testing::Values(
        BuildCase {"WithoutAddOns",
                   kFileActions
                       + QStringList {"Open URL", "Move to Trash", "Custom Action Ruby Template",
                                      "Custom Action Python Template", "Say Hello"},
                   false,
                   {"Open Application+", "Move Files+", "Copy Files+", "Rename & Move Files+", "Rename & Copy Files+",
                    "-", "[Built-in Actions]", "Open URL+", "Move to Trash+", "Say Hello+", "Develop Action...",
                    "Get More Actions..."}},
        BuildCase {"WithAddOnsTheBuiltInsAfterThemAreNotListed",
                   kFileActions
                       + QStringList {"Open URL", "~Tweet", "~Custom Action Python Template", "Save Text", "~Upload"},
                   false,
                   {"Open Application+", "Move Files+", "Copy Files+", "Rename & Move Files+", "Rename & Copy Files+",
                    "-", "[Built-in Actions]", "Open URL+", "Develop Action...", "Get More Actions...", "-",
                    "[Add-on Actions]", "Tweet+", "Upload+"}},
        BuildCase {"MoveToTrashLeftOutWhileTheGridHoldsOne",
                   kFileActions + QStringList {"Move to Trash", "Save Text"},
                   true,
                   {"Open Application+", "Move Files+", "Copy Files+", "Rename & Move Files+", "Rename & Copy Files+",
                    "-", "[Built-in Actions]", "Save Text+", "Develop Action...", "Get More Actions..."}},
        BuildCase {
            "AddOnsBeforeTheBuiltInSectionKeepTheDevelopRowsLast",
            QStringList {"Open Application", "~Tweet"},
            false,
            {"Open Application+", "-", "[Add-on Actions]", "Tweet+", "Develop Action...", "Get More Actions..."}}),
    [](const auto& info) { return std::string(info.param.name); });

// The order names only actions that can be in the catalogue here: no AirDrop, Messages or Run AppleScript.
TEST(AddActionMenuOrder, LeavesMoveToTrashOutOfThePreferredOrderWhileTheGridHoldsOne)
{
    // The two orders differ by the one entry that is left out: 17 names with "Move to Trash" in
    // last place, 16 without it.
    EXPECT_EQ(AddActionMenuBuilder::preferredOrder(false).size(), 17);
    EXPECT_EQ(AddActionMenuBuilder::preferredOrder(false).last(), "Move to Trash");
    EXPECT_EQ(AddActionMenuBuilder::preferredOrder(true).size(), 16);
    for (const char* absent : {"AirDrop", "Messages", "Run AppleScript"})
        EXPECT_FALSE(AddActionMenuBuilder::preferredOrder(false).contains(absent)) << absent;
    EXPECT_FALSE(AddActionMenuBuilder::preferredOrder(true).contains("Move to Trash"));
}

} // namespace
