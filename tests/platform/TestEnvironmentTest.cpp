#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

// scripts/test gives every run a virtual X display, a private session bus and an unlocked keyring;
// the tests that need a real window system or the real Secret Service rely on all three.
TEST(TestEnvironmentTest, ScriptsTestProvidesDisplaySessionBusAndKeyring)
{
    const QString display = qEnvironmentVariable("QUILLBIN_TEST_DISPLAY");
    ASSERT_FALSE(display.isEmpty()) << "QUILLBIN_TEST_DISPLAY is not set: run the tests through scripts/test";

    QProcess query;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display);
    query.setProcessEnvironment(environment);
    query.start("xdotool", {"getdisplaygeometry"});
    ASSERT_TRUE(query.waitForStarted()) << "xdotool: " << query.errorString().toStdString();
    ASSERT_TRUE(query.waitForFinished());
    EXPECT_EQ(query.exitCode(), 0) << query.readAllStandardError().toStdString();
    EXPECT_EQ(query.readAllStandardOutput().trimmed(), "1600 1000");

    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.isConnected()) << bus.lastError().message().toStdString();
    EXPECT_TRUE(bus.interface()->isServiceRegistered("org.freedesktop.secrets").value());
}
