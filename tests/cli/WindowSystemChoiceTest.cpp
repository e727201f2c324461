#include "ApplicationUnderTest.h"
#include "GridWindowProbe.h"
#include "QbRunner.h"
#include "support/QuillbinProcess.h"
#include "support/SessionBusTest.h"
#include "support/TemporaryHome.h"
#include "support/TestDisplay.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>

namespace {

using WindowSystemChoiceTest = SessionBusTest;

// A Wayland session that asks every Qt program for its Wayland platform: Quillbin runs on the X
// server all the same, says so, and its grid is an X11 window on that server.
TEST_F(WindowSystemChoiceTest, AWaylandPlatformAskedForRunsOnTheXServerAndSaysSo)
{
    TestDisplay display;
    ASSERT_TRUE(display.isRunning());
    TemporaryHome home;
    ApplicationUnderTest application(m_bus.address());
    application.useX11Display(display.name());
    application.setEnvironmentVariable("QT_QPA_PLATFORM", "wayland");
    application.setEnvironmentVariable("WAYLAND_DISPLAY", "wayland-quillbin-test");
    ASSERT_TRUE(application.start()) << application.log().toStdString();
    EXPECT_TRUE(application.log().contains(
        QStringLiteral("[info] quillbin.shell: Running on the X server at DISPLAY=\"%1\" (XWayland in a Wayland "
                       "session) although QT_QPA_PLATFORM asks for \"wayland\"")
            .arg(display.name())))
        << application.log().toStdString();

    EXPECT_EQ(QString::fromUtf8(runQb({"open"}, m_bus.address()).standardOutput), "Quillbin grid opened\n");
    EXPECT_TRUE(waitFor([&] { return !gridWindowGeometry(display).isEmpty(); })) << application.log().toStdString();
    EXPECT_TRUE(application.stop()) << application.log().toStdString();
}

// With no X server to run on, whatever platform was asked for, it says what it needs and ends.
TEST_F(WindowSystemChoiceTest, WithoutAnXServerItSaysItNeedsOneAndEnds)
{
    TemporaryHome home;
    struct Case
    {
        QString platform;
        QString display;
    };
    // ":999999" is a display no server can have: its socket's number is past every port.
    const QList<Case> cases {{"wayland", ""}, {"", ""}, {"xcb", ""}, {"wayland", ":999999"}};
    for (const Case& asked : cases) {
        SCOPED_TRACE(("QT_QPA_PLATFORM=" + asked.platform + " DISPLAY=" + asked.display).toStdString());
        QuillbinProcess application(m_bus.address());
        application.setEnvironmentVariable("QT_QPA_PLATFORM", asked.platform);
        application.setEnvironmentVariable("DISPLAY", asked.display);
        application.setEnvironmentVariable("WAYLAND_DISPLAY", "wayland-quillbin-test");
        const QString message = QStringLiteral("Quillbin needs an X server, which a Wayland session offers through "
                                               "XWayland, and none answers at DISPLAY=\"%1\"")
                                    .arg(asked.display);
        application.allowWarning(message);
        ASSERT_TRUE(application.start());
        ASSERT_TRUE(application.waitForExit()) << application.log().toStdString();
        EXPECT_EQ(application.exitCode(), 1) << application.log().toStdString();
        EXPECT_TRUE(application.log().contains("[critical] quillbin.shell: " + message))
            << application.log().toStdString();
    }
}

} // namespace
