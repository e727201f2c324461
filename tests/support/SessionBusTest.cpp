/*
 * Turns an empty bus address into a fatal failure that ends the test during setup.
 */
#include "SessionBusTest.h"

void SessionBusTest::SetUp()
{
    ASSERT_TRUE(busStarted(m_bus.address()));
}

testing::AssertionResult busStarted(const QString& address)
{
    if (address.isEmpty())
        return testing::AssertionFailure() << "dbus-daemon did not start";
    return testing::AssertionSuccess();
}
