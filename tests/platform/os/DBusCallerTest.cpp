#include "platform/os/DBusCaller.h"

#include "support/PrivateSessionBus.h"
#include "support/WaitFor.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QObject>

#include <gtest/gtest.h>

namespace {

// Answers whether each call it receives comes from this user, as the application's objects ask.
class CallerProbe : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.velmora.Quillbin.Test.CallerProbe")

public slots:
    bool IsFromThisUser() { return DBusCaller::isFromThisUser(message(), connection()); }
};

TEST(DBusCaller, AcceptsACallFromAConnectionOfThisUser)
{
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    QDBusConnection service = bus.connect(QStringLiteral("service"));
    QDBusConnection caller = bus.connect(QStringLiteral("caller"));
    CallerProbe probe;
    ASSERT_TRUE(service.registerObject(QStringLiteral("/probe"), &probe, QDBusConnection::ExportAllSlots));

    // Asynchronous: the probe answers on this thread's event loop, which a blocking call would stall.
    const QDBusPendingReply<bool> reply = caller.asyncCall(QDBusMessage::createMethodCall(
        service.baseService(), QStringLiteral("/probe"), QStringLiteral("com.velmora.Quillbin.Test.CallerProbe"),
        QStringLiteral("IsFromThisUser")));
    ASSERT_TRUE(waitFor([&] { return reply.isFinished(); }));
    ASSERT_TRUE(reply.isValid()) << reply.error().message().toStdString();
    EXPECT_TRUE(reply.value());
}

TEST(DBusCaller, RefusesACallerTheBusCannotNameAUserFor)
{
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    const QDBusConnection connection = bus.connect(QStringLiteral("service"));
    const struct
    {
        const char* sender;
        const char* why;
    } cases[] = {
        {":1.4242", "a unique name no connection has"},
        {"com.velmora.Quillbin.Test.Nobody", "a well-known name nobody owns"},
        {"", "no sender at all"},
    };
    for (const auto& testCase : cases) {
        // For a message made here, service() is the name it is addressed to, the sender's place in a
        // message received.
        const QDBusMessage message = QDBusMessage::createMethodCall(
            QString::fromLatin1(testCase.sender), QStringLiteral("/"), QString(), QStringLiteral("Call"));
        QString error;
        EXPECT_FALSE(DBusCaller::isFromThisUser(message, connection, &error)) << testCase.why;
        EXPECT_FALSE(error.isEmpty()) << testCase.why;
    }
}

} // namespace

#include "DBusCallerTest.moc"
