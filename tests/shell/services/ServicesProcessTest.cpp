#include "bus/BusNames.h"
#include "support/GdbusCall.h"
#include "support/PrivateSessionBus.h"
#include "support/QuillbinProcess.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

namespace {

struct Call
{
    QString method;
    QStringList arguments;
    QString logged; // what the application says, or the error name the call is answered with
};

} // namespace

// The Services on the bus open the grid on the files or the text they are given, and refuse
// arguments that are not absolute paths; a selection with nothing to act on fails with the reason the
// user is shown.
TEST(ServicesProcessTest, OpenTheGridOnTheGivenSelection)
{
    TemporaryHome home;
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    QuillbinProcess quillbin(bus.address());
    quillbin.setEnvironmentVariable("QT_LOGGING_RULES", "quillbin.shell.debug=true");
    quillbin.allowWarning("Refused RunActionOnFiles");
    ASSERT_TRUE(quillbin.start());
    ASSERT_TRUE(quillbin.waitForLog("Start-up sequence finished")) << quillbin.log().toStdString();

    const std::vector<Call> calls = {
        {"RunActionOnFiles", {"['/tmp/a', '/tmp/b', '/tmp/c', '/tmp/d']"}, "Choose action for 4 items"},
        {"RunActionOnFiles", {"['/tmp/Report 2.pdf']"}, "Choose action for Report 2.pdf"},
        {"RunActionOnText", {"'some words'"}, "Choose action for selected text"},
        {"RunActionOnFiles", {"['notes.txt']"}, "org.freedesktop.DBus.Error.InvalidArgs"},
        {"RunActionOnText",
         {"''"},
         "org.freedesktop.DBus.Error.Failed: Quillbin cannot run an action on this selection\n\nActions run on files "
         "or on a text"},
    };
    for (const Call& call : calls) {
        SCOPED_TRACE((call.method + " " + call.arguments.join(' ')).toStdString());
        const GdbusCall::Result result
            = GdbusCall {bus.address(), ServicesNames::service, ServicesNames::objectPath,
                         QString(ServicesNames::interface) + "." + call.method, call.arguments}
                  .run();
        if (call.logged.startsWith("org.freedesktop"))
            EXPECT_TRUE(result.errors.contains(call.logged))
                << result.errors.toStdString() << quillbin.log().toStdString();
        else
            EXPECT_TRUE(quillbin.waitForLog("Grid status message: " + call.logged)) << quillbin.log().toStdString();
    }
    EXPECT_TRUE(quillbin.terminate()) << quillbin.log().toStdString();
}
