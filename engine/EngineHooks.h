#pragma once

#include "engine/catalogue/ActionConfigType.h"
#include "engine/dispatch/RenameWindow.h"
#include "platform/core/Hook.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtGlobal>

#include <functional>
#include <memory>

class ActionFile;
class DragPasteboard;
class GridAction;
struct DropbarDrop;

// Everything the engine asks of the parts built above it, grouped by the part that answers: each
// fills its group at start-up, and a hook called before that logs a warning once (see Hook).
// Reached as EngineHooks::shared().grid.prepareGrid() and the like. The holder copies whole, so a
// test can put back the hooks it found.
struct EngineHooks
{
    // The grid controller and its window.
    struct Grid
    {
        using FilesArrived = std::function<void(const QStringList& paths)>;

        // Rebuilds the grid from the grid database and the Drop Bar, after any change to either.
        Hook<void()> prepareGrid {"engine.grid.prepareGrid"};
        // Stores the positions the grid's items have now.
        Hook<void()> saveGridActionPositions {"engine.grid.saveGridActionPositions"};
        // Redraws which items are disabled and the grid's utility items.
        Hook<void()> updateLayersDisabledAndUtilities {"engine.grid.updateLayersDisabledAndUtilities"};
        // Closes the main grid.
        Hook<void()> closeGrid {"engine.grid.closeGrid"};
        // Shows the Drop Bar in its own pinned window.
        Hook<void()> showDropBarSecondaryPinned {"engine.grid.showDropBarSecondaryPinned"};
        // Closes the pinned Drop Bar window when it is shown, else shows it.
        Hook<void()> toggleDropBarSecondaryPinned {"engine.grid.toggleDropBarSecondaryPinned"};
        // Receives the files a drop on a grid item only promises (PasteboardTypes::promisedFileTypes())
        // into a folder of their own, then calls back on the main thread with their paths.
        Hook<void(const DragPasteboard& pasteboard, FilesArrived filesArrived)> getPromisedFiles {
            "engine.grid.getPromisedFiles"};
        // Whether the main grid is open, and whether it is drawn dark.
        Hook<bool()> isGridOpen {"engine.grid.isGridOpen", false};
        Hook<bool()> isDarkMode {"engine.grid.isDarkMode", false};
        // The main grid's view on the screen (global coordinates), beside which the add-action menu opens.
        Hook<QRect()> addActionMenuAnchor {"engine.grid.addActionMenuAnchor", QRect()};
        // The add-action menu closed: the "+" button loses its highlight, and the click that closed the
        // menu does not also close the grid.
        Hook<void()> unhighlightAddActionButton {"engine.grid.unhighlightAddActionButton"};
    };

    // The Drop Bar controller.
    struct Dropbar
    {
        // A new stack at the front holding these files (a script's "Complete_Add_Dropbar").
        Hook<void(const QStringList& paths)> addDropbarFilePaths {"engine.dropbar.addDropbarFilePaths"};
        // Removes the stack of that id together with its temporary files.
        Hook<void(qint64 stackId)> removeDropbarStack {"engine.dropbar.removeDropbarStack"};
        // Adds the drop's files or text; true when something was added.
        Hook<bool(const DropbarDrop& drop)> addItemsFromDraggingSender {"engine.dropbar.addItemsFromDraggingSender",
                                                                        false};
        // The id of the stack from which the drag now under way started; 0 for none.
        Hook<qint64()> lastDropbarIdDraggedFrom {"engine.dropbar.lastDropbarIdDraggedFrom", 0};
        // Opens the files of the stack of that id.
        Hook<void(qint64 dropBarId)> openItem {"engine.dropbar.openItem"};
        // Types the text of the text stack of that id into the application in front.
        Hook<void(qint64 dropBarId)> insertDropbarTextIntoFrontmostApp {
            "engine.dropbar.insertDropbarTextIntoFrontmostApp"};
    };

    // The action library: installing add-on actions and checking them for updates.
    struct Library
    {
        // Installs the action bundles (".qbbundle", a folder or zipped) and single scripts
        // (".quillbin") among the URLs, one after another, and ignores the rest.
        Hook<void(const QList<QUrl>& urls)> addActionBundlesOrScripts {"engine.library.addActionBundlesOrScripts"};
        // Installs a bundle folder or script into the user's Actions folder under the new name, with its
        // metadata header replaced by the given one, without the template's explanatory comments when
        // disableComments is set; folders and scripts install before this returns.
        Hook<void(const QString& path,
                  bool singleInstall,
                  const QString& metaData,
                  const QString& newName,
                  bool disableComments)>
            addActionBundleOrScriptWithPath {"engine.library.addActionBundleOrScriptWithPath"};
        // Checks quietly for a newer version of a user's action that just failed.
        Hook<void(const std::shared_ptr<ActionFile>& actionFile)> checkForUpdatesToResolveConsoleError {
            "engine.library.checkForUpdatesToResolveConsoleError"};
        // The configuration window's "Check for Updates" of a user's action, telling the user what it
        // found; after an update it reopens the window in the same mode for the same
        // grid action or entry.
        Hook<void(const std::shared_ptr<ActionFile>& actionFile,
                  const std::shared_ptr<GridAction>& gridAction,
                  ActionConfigType configType)>
            checkForUpdatesForActionFile {"engine.library.checkForUpdatesForActionFile"};
    };

    // Action editing: the add and edit window and the add-action menu.
    struct Editing
    {
        // Opens the grid action's configuration window (it needs one, or its secret could not be read).
        Hook<void(const std::shared_ptr<GridAction>& gridAction)> showEditWindowForAction {
            "engine.editing.showEditWindowForAction"};
        // Pops up the menu of actions to add, under the Add to Grid item.
        Hook<void()> popupAddActionMenu {"engine.editing.popupAddActionMenu"};
        // Whether the add-action menu is open, and closing it, when the grid closes or is built again.
        Hook<bool()> isAddActionMenuVisible {"engine.editing.isAddActionMenuVisible", false};
        Hook<void()> hideAddActionMenu {"engine.editing.hideAddActionMenu"};
        // Puts a catalogue entry on the grid, through its configuration unless it skips that.
        Hook<void(const std::shared_ptr<ActionFile>& actionFile)> addAction {"engine.editing.addAction"};
        // Opens the add window for a catalogue entry, even for one that skips its configuration or
        // asks for a folder or an application first.
        Hook<void(const std::shared_ptr<ActionFile>& actionFile)> showAddWindowForAction {
            "engine.editing.showAddWindowForAction"};
    };

    // The settings window.
    struct Settings
    {
        // Opens the settings window on the pane of that identifier, such as "Add-on Actions" or "Updates".
        Hook<void(const QString& viewIdentifier)> showSettingsWithViewIdentifier {
            "engine.settings.showSettingsWithViewIdentifier"};
    };

    // The application's launch.
    struct Launch
    {
        // Stores the first-launch grid actions in a new grid database, inside the transaction that
        // clears its mark of a first launch pending.
        Hook<void()> createFirstLaunchActions {"engine.launch.createFirstLaunchActions"};
    };

    // The engine's windows, which engine_windows makes (EngineWindows).
    struct Windows
    {
        // Opens the window asking for the new name of one dropped item, in front; the answers come
        // through its callbacks. Unset, there is no window and the rename does not run.
        Hook<std::shared_ptr<RenameWindow>(const RenameWindow::Request& request, const RenameWindow::Answers& answers)>
            openRenameWindow {"engine.windows.openRenameWindow", nullptr};
    };

    static EngineHooks& shared();

    Grid grid;
    Dropbar dropbar;
    Library library;
    Editing editing;
    Settings settings;
    Launch launch;
    Windows windows;
};
