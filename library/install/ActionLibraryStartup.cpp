#include "ActionLibraryStartup.h"

#include "engine/EngineHooks.h"
#include "library/install/ActionFilesController.h"

namespace ActionLibraryStartup {

void applicationDidFinishLaunching()
{
    ActionFilesController::sharedActionFilesController();
    EngineHooks::Library& library = EngineHooks::shared().library;
    library.addActionBundlesOrScripts.set([](const QList<QUrl>& urls) {
        ActionFilesController::sharedActionFilesController().addActionBundlesOrScripts(urls);
    });
    library.setDisableComments.set([](bool disableComments) {
        ActionFilesController::sharedActionFilesController().setDisableComments(disableComments);
    });
    library.addActionBundleOrScriptWithPath.set(
        [](const QString& path, bool singleInstall, const QString& metaData, const QString& newName) {
            ActionFilesController::sharedActionFilesController().addActionBundleOrScriptWithPath(path, singleInstall,
                                                                                                 metaData, newName);
        });
}

} // namespace ActionLibraryStartup
