#pragma once

#include "ApplicationUnderTest.h"
#include "support/FakeStatusNotifierWatcher.h"
#include "support/PrivateSessionBus.h"
#include "support/TemporaryHome.h"
#include "support/TestDisplay.h"
#include "support/WindowManager.h"

#include <gtest/gtest.h>

// The real application on a managed display of its own, with a tray panel on the test's own bus, as a
// user's desktop runs it. A test prepares the home in its SetUp between checking the desktop and
// starting the application; the application is stopped as a session ends it, and must quit cleanly, unless the test
// stopped it.
class ManagedDesktopTest : public ::testing::Test
{
protected:
    explicit ManagedDesktopTest(const QSize& screenSize = TestDisplay::kScreenSize)
        : m_display(screenSize)
    {
    }

    void TearDown() override;

    // The display, its window manager, the bus and the panel all came up.
    void assertDesktopRunning();
    // Starts the application on the display and waits until its tray item is on the panel.
    void startOnDisplay();
    // An unlocked keyring on the test's own bus, as the desktop's session has one; it ends with the bus.
    bool startKeyring();

    TestDisplay m_display;
    WindowManager m_windowManager {m_display};
    TemporaryHome m_home;
    PrivateSessionBus m_bus;
    FakeStatusNotifierWatcher m_panel {m_bus.connect("panel")};
    ApplicationUnderTest m_application {m_bus.address()};
};
