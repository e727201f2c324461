#include "QbRunner.h"
#include "bus/BusNames.h"
#include "support/FakeStatusNotifierWatcher.h"
#include "support/GdbusCall.h"
#include "support/PrivateSessionBus.h"
#include "support/QuillbinProcess.h"
#include "support/TemporaryHome.h"
#include "support/WaitFor.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>

#include <gtest/gtest.h>

namespace {

// Whether the automation object answers under the application's bus name.
bool servesIntents(const QDBusConnection& connection)
{
    const QDBusMessage call = QDBusMessage::createMethodCall(IntentsNames::service, IntentsNames::objectPath,
                                                             "org.freedesktop.DBus.Introspectable", "Introspect");
    const QDBusMessage reply = connection.call(call, QDBus::Block, 2000);
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
        && reply.arguments().constFirst().toString().contains(IntentsNames::interface);
}

} // namespace

// A panel has taken the tray item and not drawn it yet, so the rest of the launch waits. A request in
// that time finishes the launch first and is answered by the launched application: a new user's grid,
// which the rest of the launch fills, already holds the Downloads folder.
TEST(LaunchFirstMomentsTest, RequestsBeforeTheTrayItemShowsAreAnsweredByTheLaunchedApplication)
{
    TemporaryHome home;
    ASSERT_TRUE(QDir().mkpath(home.home() + "/Downloads"));
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    FakeStatusNotifierWatcher panel(bus.connect("panel"));
    ASSERT_TRUE(panel.isRegistered());
    panel.holdReadings();
    QuillbinProcess quillbin(bus.address());
    ASSERT_TRUE(quillbin.start());
    const QDBusConnection probe = bus.connect("probe");
    ASSERT_TRUE(waitFor([&] { return !quillbin.isRunning() || servesIntents(probe); })) << quillbin.log().toStdString();

    const GdbusCall::Result options = GdbusCall {
        bus.address(),
        IntentsNames::service,
        IntentsNames::objectPath,
        QString(IntentsNames::interface) + ".RunGridActionWithFilesOptions",
        {}}.run();
    EXPECT_EQ(options.exitCode, 0) << options.errors.toStdString();
    EXPECT_TRUE(options.output.contains("'Downloads'")) << options.output.toStdString();

    const QbResult list = runQb({"list"}, bus.address());
    EXPECT_EQ(list.exitCode, 0) << list.standardError.toStdString();
    EXPECT_TRUE(list.standardOutput.contains("Downloads")) << list.standardOutput.toStdString();
    EXPECT_TRUE(quillbin.log().contains("Start-up sequence finished")) << quillbin.log().toStdString();

    // The panel draws the item at last, from the same application.
    panel.releaseReadings();
    EXPECT_TRUE(waitFor([&] { return !panel.icons().isEmpty(); }));
    EXPECT_TRUE(quillbin.isRunning());
}
