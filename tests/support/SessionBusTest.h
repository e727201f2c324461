#pragma once

#include "support/PrivateSessionBus.h"

#include <QString>

#include <gtest/gtest.h>

// A test with a D-Bus daemon of its own, which stops before its body when the daemon did not start. A
// fixture with more to set up calls ASSERT_NO_FATAL_FAILURE(SessionBusTest::SetUp()) first.
class SessionBusTest : public testing::Test
{
protected:
    void SetUp() override;

    PrivateSessionBus m_bus;
};

// For a bus the test starts on its own terms (one per round, one for a whole suite, one of another
// kind): passes when its daemon gave an address.
testing::AssertionResult busStarted(const QString& address);
