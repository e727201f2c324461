/*
 * Checks which rows a grid item's menu has for a given state, without a real menu or grid. Each
 * case fills in a GridActionMenuState, has entries build the full list, lets visibleEntries pick
 * the rows for the Alt key, and compares the titles in order. A last test looks at what titles
 * don't show: the command behind a row and its keyboard shortcut. The expected rows spell out
 * separators, so a doubled or trailing one fails a case as well.
 */
#include "grid/menus/GridActionMenuBuilder.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using Kind = GridActionMenuState::Kind;

// The rows as the user reads them: titles, "-" for a separator.
QStringList titles(const QList<GridActionMenuEntry>& entries)
{
    QStringList shown;
    for (const GridActionMenuEntry& entry : entries)
        shown.append(entry.separator ? QStringLiteral("-") : entry.title);
    return shown;
}

// The base for the script cases: an action whose file exists and which is neither built in nor a
// user script. Cases change only the fields they are about.
GridActionMenuState scriptAction()
{
    GridActionMenuState state;
    state.type = "Upload";
    state.category = GridAction::kActionsCategory;
    state.hasActionFile = true;
    return state;
}

// Leaves the stack unlocked, not renamed and with its sources present, so a case has to set any of
// these itself.
GridActionMenuState stack(qsizetype items)
{
    GridActionMenuState state;
    state.kind = Kind::DropBarStack;
    state.type = GridAction::kDropBarFilesType;
    state.category = GridAction::kSpecialItemsCategory;
    state.stackItemCount = items;
    return state;
}

struct MenuCase
{
    const char* name;
    // Called in the test body, so a state is built when its case runs and not while kCases is
    // initialised.
    std::function<GridActionMenuState()> state;
    bool altHeld;
    QStringList rows;
};

class GridActionMenuBuilderTest : public ::testing::TestWithParam<MenuCase>
{
};

TEST_P(GridActionMenuBuilderTest, TheItemsStateGivesItsRows)
{
    const MenuCase& test = GetParam();
    // entries isn't told about Alt; the key matters only in visibleEntries, so one built list can
    // serve both states of the key.
    const QList<GridActionMenuEntry> all = GridActionMenuBuilder::entries(test.state());
    EXPECT_EQ(titles(GridActionMenuBuilder::visibleEntries(all, test.altHeld)), test.rows);
}

const MenuCase kCases[] = {
    {"AddToGridHasNoMenu",
     [] {
         GridActionMenuState state;
         state.kind = Kind::AddToGrid;
         return state;
     },
     false,
     {}},
    {"MissingActionFile",
     [] {
         // hasActionFile is left at its default here. The missing file puts a message on top and
         // drops the rows for modifying or duplicating, while Edit and Remove stay.
         GridActionMenuState state;
         state.type = "Gone";
         state.category = GridAction::kActionsCategory;
         return state;
     },
     false,
     {"Action file not found", "-", "Edit", "-", "Remove"}},
    {"LockedOneFileStack",
     [] {
         // One item gives the singular "Unlock Item" and no "Separate Items", as there is nothing
         // to separate.
         GridActionMenuState state = stack(1);
         state.stackLocked = true;
         return state;
     },
     false,
     {"Unlock Item", "Name Stack", "-", "Quick Look", "Show in File Manager", "-", "Copy to Clipboard", "-", "Remove"}},
    {"UnlockedRenamedStackOfThree",
     [] {
         // Three items turn the lock row plural and add "Separate Items"; stackRenamed adds "Reset
         // Stack Name" beside "Name Stack".
         GridActionMenuState state = stack(3);
         state.stackRenamed = true;
         return state;
     },
     false,
     {"Lock Items", "Separate Items", "Name Stack", "Reset Stack Name", "-", "Quick Look", "Show in File Manager", "-",
      "Copy to Clipboard", "-", "Remove"}},
    {"TextStackIsNeverNamed",
     [] {
         // Starts from a file stack and replaces its type. Compared with the one-file stack, only
         // "Name Stack" is gone.
         GridActionMenuState state = stack(1);
         state.type = GridAction::kDropBarTextType;
         state.isTextStack = true;
         return state;
     },
     false,
     {"Lock Item", "-", "Quick Look", "Show in File Manager", "-", "Copy to Clipboard", "-", "Remove"}},
    {"StackWithMissingSources",
     [] {
         // Missing sources leave just the message and Remove: even the lock and separate rows,
         // which three items would otherwise bring, are dropped.
         GridActionMenuState state = stack(3);
         state.showsQuestionMark = true;
         return state;
     },
     false,
     {"One or more source files not found", "-", "Remove"}},
    {"DropBarItemWithTwoUnnamedStacksAndTextOnTheClipboard",
     [] {
         // The count is one above the number of stacks: 3 stands for two stacks, enough to offer
         // combining them. The clipboard text adds the last row with its own separator.
         GridActionMenuState state;
         state.kind = Kind::DropBarItem;
         state.type = GridAction::kDropBarFilesType;
         state.category = GridAction::kSpecialItemsCategory;
         state.numDropbars = 3;
         state.clipboardHasText = true;
         return state;
     },
     false,
     {"Clear Drop Bars", "Combine all Items to Stack", "-", "Add Text On Clipboard"}},
    {"DropBarItemWithOneRenamedStack",
     [] {
         // With numDropbars at 2 there is one stack, so no combine row; hasRenamedStacks brings
         // the reset row instead.
         GridActionMenuState state;
         state.kind = Kind::DropBarItem;
         state.numDropbars = 2;
         state.hasRenamedStacks = true;
         return state;
     },
     false,
     {"Clear Drop Bars", "Reset Stack Names"}},
    {"UserScriptAction",
     [] {
         GridActionMenuState state = scriptAction();
         state.isUserScript = true;
         return state;
     },
     false,
     {"Edit", "-", "Modify Action", "Duplicate and Modify", "-", "Remove"}},
    {"UserScriptActionWithAltHeld",
     [] {
         // Same state as the case before. Alt swaps the title of the last row and must not add a
         // second Remove.
         GridActionMenuState state = scriptAction();
         state.isUserScript = true;
         return state;
     },
     true,
     {"Edit", "-", "Modify Action", "Duplicate and Modify", "-", "Remove and Delete Bundle"}},
    {"ScriptActionThatIsNoUserScript", scriptAction, true, {"Edit", "-", "Duplicate and Modify", "-", "Remove"}},
    {"BuiltInRunShortcut",
     [] {
         // Being built in removes both "Modify Action" and "Duplicate and Modify"; this type gets
         // "View in Shortcuts" in the same block as Edit.
         GridActionMenuState state = scriptAction();
         state.type = "Run Shortcut";
         state.isBuiltInAction = true;
         return state;
     },
     false,
     {"Edit", "View in Shortcuts", "-", "Remove"}},
    {"FolderInActionsCategory",
     [] {
         GridActionMenuState state = scriptAction();
         state.type = "Open Folder";
         state.isBuiltInAction = true;
         state.isFolderOrApp = true;
         return state;
     },
     false,
     {"Edit", "-", "Remove"}},
    {"FolderInFoldersCategory",
     [] {
         // Differs from the case before only in the category, which is what brings "Show in File
         // Manager".
         GridActionMenuState state = scriptAction();
         state.type = "Open Folder";
         state.category = GridAction::kFoldersCategory;
         state.isBuiltInAction = true;
         state.isFolderOrApp = true;
         return state;
     },
     false,
     {"Edit", "Show in File Manager", "-", "Remove"}},
    {"MissingApplication",
     [] {
         // The message names the application by its file name without the suffix:
         // /usr/share/applications/firefox.desktop becomes 'firefox'. "Show in File Manager" goes
         // too, despite the folders category.
         GridActionMenuState state = scriptAction();
         state.type = "Open Application";
         state.category = GridAction::kFoldersCategory;
         state.isBuiltInAction = true;
         state.isFolderOrApp = true;
         state.referencedPathMissing = true;
         state.path = "/usr/share/applications/firefox.desktop";
         return state;
     },
     false,
     {"Chosen application 'firefox' not found", "-", "Edit", "-", "Remove"}},
    {"MissingFolder",
     [] {
         // isFolderOrApp stays unset, so the wording for a folder can't depend on it. Only the
         // last part of the path is named, spaces included.
         GridActionMenuState state = scriptAction();
         state.type = "Open Folder";
         state.isBuiltInAction = true;
         state.referencedPathMissing = true;
         state.path = "/home/someone/Old Projects";
         return state;
     },
     false,
     {"Chosen folder 'Old Projects' not found", "-", "Edit", "-", "Remove"}},
    {"MissingUrlPath",
     [] {
         // For this type the message is general and leaves the path out.
         GridActionMenuState state = scriptAction();
         state.type = "Open URL";
         state.isBuiltInAction = true;
         state.referencedPathMissing = true;
         state.path = "/tmp/page.html";
         return state;
     },
     false,
     {"Configured path not found", "-", "Edit", "-", "Remove"}},
    {"InvalidMetadata",
     [] {
         // Each line of the errors becomes a row under the heading, and the newline at the end
         // must not give an empty third row. Unlike a missing file, failed validation keeps the
         // usual rows below.
         GridActionMenuState state = scriptAction();
         state.isUserScript = true;
         state.metaValidationFailed = true;
         state.metaValidationErrors = "Missing name\nBad icon\n";
         return state;
     },
     false,
     {"Metadata Validation Errors", "Missing name", "Bad icon", "-", "Edit", "-", "Modify Action",
      "Duplicate and Modify", "-", "Remove"}},
    {"OneMetadataError",
     [] {
         // A single error makes the heading singular. Without isUserScript there is no "Modify
         // Action" row.
         GridActionMenuState state = scriptAction();
         state.metaValidationFailed = true;
         state.metaValidationErrors = "Missing name\n";
         return state;
     },
     false,
     {"Metadata Validation Error", "Missing name", "-", "Edit", "-", "Duplicate and Modify", "-", "Remove"}},
};

INSTANTIATE_TEST_SUITE_P(Items, GridActionMenuBuilderTest, ::testing::ValuesIn(kCases), [](const auto& info) {
    return std::string(info.param.name);
});

TEST(GridActionMenuRowsTest, ProblemsInformOnlyAndStackRowsCarryTheirKeys)
{
    GridActionMenuState missing = scriptAction();
    // Brings back the missing file state, whose rows are the message, a separator, Edit, a
    // separator and Remove; hence index 2 for Edit below.
    missing.hasActionFile = false;
    const QList<GridActionMenuEntry> problem = GridActionMenuBuilder::entries(missing);
    EXPECT_EQ(problem.first().command, GridActionMenuCommand::None);
    EXPECT_EQ(problem.at(2).command, GridActionMenuCommand::Edit);
    // Remove has no key in this menu, while the stack's Remove below has Backspace.
    EXPECT_TRUE(problem.constLast().shortcut.isEmpty());

    const QList<GridActionMenuEntry> rows = GridActionMenuBuilder::entries(stack(1));
    const auto shortcutOf = [&rows](const QString& title) {
        for (const GridActionMenuEntry& entry : rows) {
            if (entry.title == title)
                return entry.shortcut;
        }
        // An unknown title gives an empty sequence, which equals none of the keys expected below,
        // so a renamed row fails the test.
        return QKeySequence();
    };
    EXPECT_EQ(shortcutOf("Name Stack"), QKeySequence(Qt::Key_Return));
    EXPECT_EQ(shortcutOf("Quick Look"), QKeySequence(Qt::Key_Space));
    EXPECT_EQ(shortcutOf("Remove"), QKeySequence(Qt::Key_Backspace));
}

} // namespace
