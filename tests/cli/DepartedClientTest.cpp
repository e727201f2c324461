#include "ApplicationUnderTest.h"
#include "QbRunner.h"
#include "bus/BusNames.h"
#include "support/SessionBusTest.h"
#include "support/TemporaryHome.h"
#include "support/WaitFor.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

using DepartedClientTest = SessionBusTest;

// A script that sends a flood of requests and quits waits for none of their answers: the requests it
// left behind are dropped instead of keeping the application at work long after. Each of its requests
// is done or dropped, never both.
TEST_F(DepartedClientTest, RequestsOfAToolThatLeftAreDropped)
{
    TemporaryHome home;
    ApplicationUnderTest application(m_bus.address());
    ASSERT_TRUE(application.start()) << application.log().toStdString();
    const QString file = home.home() + "/parked.txt";
    {
        QFile parked(file);
        ASSERT_TRUE(parked.open(QIODevice::WriteOnly));
        parked.write("parked\n");
    }

    // Each request parks a stack of many files, which takes the main thread far longer than the
    // bridge takes to acknowledge it: once every request is acknowledged, most still wait.
    constexpr int kSent = 200;
    const QStringList files(50, file);
    {
        const QString name = "flooding-client";
        QDBusConnection client = QDBusConnection::connectToBus(m_bus.address(), name);
        ASSERT_TRUE(client.isConnected());
        std::vector<QDBusPendingCall> calls;
        for (int index = 0; index < kSent; ++index) {
            QDBusMessage call
                = QDBusMessage::createMethodCall(CmdLineBridgeNames::service, CmdLineBridgeNames::objectPath,
                                                 CmdLineBridgeNames::interface, CmdLineBridgeNames::submitMethod);
            call.setArguments({QVariantMap {{"action", "add"}, {"files", files}, {"stack", true}}});
            calls.push_back(client.asyncCall(call));
        }
        ASSERT_TRUE(waitFor(
            [&] { return std::all_of(calls.begin(), calls.end(), [](const auto& call) { return call.isFinished(); }); },
            120000));
        for (const QDBusPendingCall& call : calls)
            ASSERT_FALSE(call.isError()) << call.error().message().toStdString();
        QDBusConnection::disconnectFromBus(name);
    }

    static const QRegularExpression dropped("left with (\\d+) request\\(s\\) waiting: they are dropped");
    ASSERT_TRUE(waitFor([&] { return dropped.match(application.log()).hasMatch(); }, 120000))
        << application.log().right(2000).toStdString();
    const int droppedCount = dropped.match(application.log()).captured(1).toInt();
    EXPECT_GT(droppedCount, 0);

    // Parked after the flood and in the same order, so once it is stored every request of the flood
    // that was done is stored too.
    const QbResult fence = runQb({"add", file}, m_bus.address(), {}, 120000);
    ASSERT_EQ(fence.exitCode, 0) << fence.standardError.toStdString();
    const QbResult listed = runQb({"list-items", "--json"}, m_bus.address(), {}, 120000);
    ASSERT_EQ(listed.exitCode, 0) << listed.standardError.toStdString();
    const QJsonArray stacks = QJsonDocument::fromJson(listed.standardOutput).array();
    EXPECT_EQ(stacks.size() - 1 + droppedCount, kSent);
}

} // namespace
