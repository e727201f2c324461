#include "shell/cmdline/CallerDepartures.h"

#include "support/LogCapture.h"
#include "support/SessionBusTest.h"
#include "support/WaitFor.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

#include <gtest/gtest.h>

namespace {

using CallerDeparturesTest = SessionBusTest;

// The requests a tool left waiting when it left the bus are dropped, each once; those taken up
// before it left were handled; a tool still on the bus has every request taken up.
TEST_F(CallerDeparturesTest, DropsTheWaitingRequestsOfACallerThatLeft)
{
    LogCapture log;
    QDBusConnection application = m_bus.connect("application");
    CallerDepartures departures(application);
    QDBusConnection staying = m_bus.connect("staying");
    const QString stayingName = staying.baseService();
    QString leavingName;
    QString leavingConnection;
    {
        QDBusConnection leaving = m_bus.connect("leaving");
        leavingName = leaving.baseService();
        leavingConnection = leaving.name();
        for (int request = 0; request < 3; ++request) {
            departures.requestArrived(leavingName);
            departures.requestArrived(stayingName);
        }
        EXPECT_TRUE(departures.takeRequest(leavingName));
        // The watch went to the bus on the application's connection; a call on that connection
        // answered means the bus has it before the other connection closes.
        ASSERT_TRUE(application.interface()->isServiceRegistered(leavingName).value());
    }
    // Closed once no object refers to it any more.
    QDBusConnection::disconnectFromBus(leavingConnection);

    ASSERT_TRUE(waitFor([&] { return log.messages().join('\n').contains("left with 2 request(s) waiting"); }))
        << log.messages().join('\n').toStdString();
    EXPECT_TRUE(log.contains(
        QStringLiteral("The command-line tool %1 left with 2 request(s) waiting: they are dropped").arg(leavingName)))
        << log.messages().join('\n').toStdString();
    EXPECT_FALSE(departures.takeRequest(leavingName));
    EXPECT_FALSE(departures.takeRequest(leavingName));
    for (int request = 0; request < 3; ++request)
        EXPECT_TRUE(departures.takeRequest(stayingName));
}

} // namespace
