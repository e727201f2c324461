#include "FolderPanes.h"

#include "action_editing/panes/ChoosePathOptionsPane.h"
#include "action_editing/panes/FileModificationOptionsPane.h"
#include "action_editing/panes/SwitchesOptionsPane.h"
#include "engine/catalogue/OptionsPaneRegistry.h"

#include <QDir>

namespace FolderPanes {

namespace {

constexpr const char* kNoFolder = "You must select a destination folder.";

ChoosePathOptionsPane::Description destinationFolder()
{
    return {FilePicker::Kind::Folder,      {},       QDir::homePath(), QStringLiteral("folderName"),
            "Select a destination folder", kNoFolder};
}

// Applications are their desktop entries, where the desktop keeps their names and icons.
ChoosePathOptionsPane::Description application()
{
    return {FilePicker::Kind::Files,
            {QStringLiteral("Desktop entries (*.desktop)")},
            QStringLiteral("/usr/share/applications"),
            QStringLiteral("appName"),
            "Select an application",
            "You must select an application.",
            true};
}

void registerChoosePath(const QString& name, ChoosePathOptionsPane::Description (*description)())
{
    OptionsPaneRegistry::registerPane(name,
                                      [description] { return std::make_unique<ChoosePathOptionsPane>(description()); });
}

} // namespace

// The folder and application panes' "path" may be on a network volume, which GridAction flags for the
// panes it lists as choosing one (ChooseFolder, ChooseFolderRename, VideoDownloader, ChooseApplication).
void registerPanes()
{
    registerChoosePath(QStringLiteral("ChooseFolder"), [] {
        ChoosePathOptionsPane::Description folder = destinationFolder();
        folder.title = "Details";
        return folder;
    });
    registerChoosePath(QStringLiteral("ChooseFolderRename"), [] {
        ChoosePathOptionsPane::Description folder = destinationFolder();
        folder.opensRenamedFiles = true;
        return folder;
    });
    registerChoosePath(QStringLiteral("VideoDownloader"), &destinationFolder);
    registerChoosePath(QStringLiteral("ChooseApplication"), &application);
    OptionsPaneRegistry::registerPane(QStringLiteral("FileModification"),
                                      [] { return std::make_unique<FileModificationOptionsPane>(); });
    // No action that comes with Quillbin installs applications; a script action that does is given
    // both switches as it asks for them.
    OptionsPaneRegistry::registerPane(QStringLiteral("InstallApplication"), [] {
        return std::make_unique<SwitchesOptionsPane>(QList<SwitchesOptionsPane::Switch> {
            {QStringLiteral("trash_source"), QStringLiteral("trashSourceCheckbox"),
             "Move the original to the Trash after installing"},
            {QStringLiteral("force_main_applications_folder"), QStringLiteral("applicationsFolder"),
             "Install to /Applications rather than %1"}});
    });
    OptionsPaneRegistry::registerPane(QStringLiteral("FinderPath"), [] {
        return std::make_unique<SwitchesOptionsPane>(QList<SwitchesOptionsPane::Switch> {
            {QStringLiteral("enclose_paths_in_quotes"), QStringLiteral("enclosePathsInQuotesCheckbox"),
             "Enclose paths in quotes"}});
    });
}

} // namespace FolderPanes
