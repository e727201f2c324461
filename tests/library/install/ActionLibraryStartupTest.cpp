#include "library/install/ActionLibraryStartup.h"

#include "engine/EngineHooks.h"
#include "library/install/ActionFilesController.h"
#include "library/support/InstallTestEnvironment.h"
#include "support/RestoredHooks.h"

#include <gtest/gtest.h>

namespace {

TEST(ActionLibraryStartup, DropsOnAddToGridReachTheSharedInstaller)
{
    InstallTestEnvironment env;
    const RestoredHooks<EngineHooks> restoredHooks;
    ActionLibraryStartup::applicationDidFinishLaunching();
    EngineHooks::shared().library.addActionBundlesOrScripts({env.url(env.makeBundle("Dropped.qbbundle", "Dropped"))});
    EngineHooks::shared().library.addActionBundleOrScriptWithPath(env.makeBundle("Template.qbbundle", "Template"), true,
                                                                  {}, "Developed", false);

    EXPECT_EQ(env.userActionsEntries(), (QStringList {"Developed.qbbundle", "Dropped.qbbundle"}));
    ActionFilesController::resetShared();
}

} // namespace
