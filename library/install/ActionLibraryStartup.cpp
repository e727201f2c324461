#include "ActionLibraryStartup.h"

#include "engine/EngineHooks.h"
#include "engine/catalogue/ActionConfigType.h"
#include "library/install/ActionFilesController.h"
#include "library/temporary/TemporaryWorkFolder.h"
#include "library/updates/ActionUpdatesController.h"

#include <QThreadPool>

namespace ActionLibraryStartup {

void applicationDidFinishLaunching()
{
    // What downloads, update checks and unpacking left behind when the application last crashed. Looked
    // for beside the start-up rather than in it: the temporary folder may hold hundreds of entries, and
    // nothing needs the leftovers gone before the tray item shows. A folder this process makes
    // meanwhile is never taken for one of them: its marker bears its name only once locked.
    QThreadPool::globalInstance()->start(&TemporaryWorkFolder::removeAbandoned);
    ActionFilesController::sharedActionFilesController();
    EngineHooks::Library& library = EngineHooks::shared().library;
    library.addActionBundlesOrScripts.set([](const QList<QUrl>& urls) {
        ActionFilesController::sharedActionFilesController().addActionBundlesOrScripts(urls);
    });
    library.addActionBundleOrScriptWithPath.set([](const QString& path, bool singleInstall, const QString& metaData,
                                                   const QString& newName, bool disableComments) {
        ActionFilesController::sharedActionFilesController().addActionBundleOrScriptWithPath(
            path, singleInstall, metaData, newName, disableComments);
    });
    library.checkForUpdatesToResolveConsoleError.set([](const ActionFilePtr& actionFile) {
        ActionUpdatesController::sharedActionUpdatesController().checkForUpdatesForActionFile(actionFile, true);
    });
    library.checkForUpdatesForActionFile.set([](const ActionFilePtr& actionFile,
                                                const std::shared_ptr<GridAction>& gridAction,
                                                ActionConfigType configType) {
        ActionUpdatesController::sharedActionUpdatesController().checkForUpdatesFromConfigWindow(actionFile, gridAction,
                                                                                                 configType);
    });
}

} // namespace ActionLibraryStartup
