#pragma once

#include <QKeySequence>
#include <QString>

// What an entry of a grid icon's menu does. None marks a row that only informs (a problem with the
// item) and shows disabled.
enum class GridActionMenuCommand {
    None,
    Edit,
    ViewInShortcuts,
    Remove,
    RemoveAndDeleteBundle,
    ShowInFinder,
    ShowStackInFinder,
    CopyItem,
    EditScript,
    CopyAndEditScript,
    LockDropbarItems,
    UnlockDropbarItems,
    SeparateDropbarItems,
    RenameStack,
    ResetStackName,
    ResetAllStackNames,
    QuickLook,
    RemoveDropbars,
    CombineAllItemsToStack,
    AddTextToDropbarFromClipboard,
};

// One row of a grid icon's menu: a titled entry or a separator.
struct GridActionMenuEntry
{
    QString title;
    GridActionMenuCommand command = GridActionMenuCommand::None;
    QKeySequence shortcut;
    bool separator = false;
    // Shown in place of the entry before it while Alt is held.
    bool alternate = false;

    bool operator==(const GridActionMenuEntry&) const = default;
};
