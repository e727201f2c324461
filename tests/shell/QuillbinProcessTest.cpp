#include "support/QuillbinProcess.h"

#include "support/PrivateSessionBus.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// Starts Quillbin without a runtime folder, which makes Qt itself warn, and ends it once launched.
void launchWithoutRuntimeFolder(const char* allowedWarning)
{
    TemporaryHome home;
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    QuillbinProcess quillbin(bus.address());
    quillbin.setEnvironmentVariable("XDG_RUNTIME_DIR", {});
    if (allowedWarning)
        quillbin.allowWarning(allowedWarning);
    ASSERT_TRUE(quillbin.start());
    ASSERT_TRUE(quillbin.waitForLog("Start-up sequence finished")) << quillbin.log().toStdString();
    EXPECT_TRUE(quillbin.terminate()) << quillbin.log().toStdString();
}

} // namespace

// The end-to-end tests rely on this: a warning in the application's log that the test did not allow
// fails the test, and one it allowed does not.
TEST(QuillbinProcessLogCheck, FailsTheTestOnAWarningItDidNotAllow)
{
    EXPECT_NONFATAL_FAILURE(launchWithoutRuntimeFolder(nullptr), "XDG_RUNTIME_DIR not set");
    launchWithoutRuntimeFolder("XDG_RUNTIME_DIR not set");
}
