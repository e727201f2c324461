#include "LaunchFixture.h"
#include "engine/builtin/BuiltInAction.h"
#include "engine/catalogue/BuiltInActionClasses.h"

#include <gtest/gtest.h>

namespace {

class BuiltInActionsLaunchTest : public LaunchFixture
{
};

TEST_F(BuiltInActionsLaunchTest, TheBuiltInActionsRunnableOnThisSystemAreRegisteredAtLaunch)
{
    launch();
    for (const char* className :
         {"OpenApplication", "OpenURL", "MoveToTrash", "RunShortcut", "SFTPUpload", "ResizeImages", "ConvertImages"}) {
        const BuiltInActionClasses::Factory factory = BuiltInActionClasses::classNamed(className);
        ASSERT_TRUE(factory) << className;
        EXPECT_TRUE(factory()) << className;
    }
    // There is no AppleScript on this system, so its row keeps its "not available" state.
    EXPECT_FALSE(BuiltInActionClasses::classNamed("RunAppleScript"));
}

} // namespace
