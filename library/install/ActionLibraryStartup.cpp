#include "ActionLibraryStartup.h"

#include "engine/develop/DevelopActionHooks.h"
#include "engine/dispatch/DispatchHooks.h"
#include "library/install/ActionFilesController.h"

namespace ActionLibraryStartup {

void applicationDidFinishLaunching()
{
    ActionFilesController::sharedActionFilesController();
    DispatchHooks::shared().addActionBundlesOrScripts = [](const QList<QUrl>& urls) {
        ActionFilesController::sharedActionFilesController().addActionBundlesOrScripts(urls);
    };
    DevelopActionHooks& develop = DevelopActionHooks::shared();
    develop.setDisableComments = [](bool disableComments) {
        ActionFilesController::sharedActionFilesController().setDisableComments(disableComments);
    };
    develop.addActionBundleOrScriptWithPath
        = [](const QString& path, bool singleInstall, const QString& metaData, const QString& newName) {
              ActionFilesController::sharedActionFilesController().addActionBundleOrScriptWithPath(path, singleInstall,
                                                                                                   metaData, newName);
          };
}

} // namespace ActionLibraryStartup
