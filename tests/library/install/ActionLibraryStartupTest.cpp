#include "library/install/ActionLibraryStartup.h"

#include "engine/develop/DevelopActionHooks.h"
#include "engine/dispatch/DispatchHooks.h"
#include "library/install/ActionFilesController.h"
#include "library/support/InstallTestEnvironment.h"

#include <gtest/gtest.h>

namespace {

TEST(ActionLibraryStartup, DropsOnAddToGridReachTheSharedInstaller)
{
    InstallTestEnvironment env;
    ActionLibraryStartup::applicationDidFinishLaunching();
    DispatchHooks::shared().callAddActionBundlesOrScripts({env.url(env.makeBundle("Dropped.qbbundle", "Dropped"))});
    DevelopActionHooks::shared().callAddActionBundleOrScriptWithPath(env.makeBundle("Template.qbbundle", "Template"),
                                                                     true, {}, "Developed");

    EXPECT_EQ(env.userActionsEntries(), (QStringList {"Developed.qbbundle", "Dropped.qbbundle"}));
    DispatchHooks::shared().addActionBundlesOrScripts = nullptr;
    DevelopActionHooks::shared() = DevelopActionHooks();
    ActionFilesController::resetShared();
}

} // namespace
