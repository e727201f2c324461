/*
 * Runs the grid controller against a fake settings portal on a private bus and checks that the
 * colour scheme is asked for once, however often the grid is built. A later announcement must
 * change the scheme and cause exactly one more build.
 */
#include "GridControllerFixture.h"
#include "engine/NotificationNames.h"
#include "platform/os/PortalSettings.h"
#include "support/FakeSettingsPortal.h"
#include "support/PrivateSessionBus.h"
#include "support/WaitFor.h"

#include <optional>

namespace {

using namespace std::chrono_literals;

// A desktop whose settings portal prefers dark and takes 0.2 s to say so, on a bus of the test's own,
// in place of the application's before the grid controller is made.
class SlowSettingsPortal
{
protected:
    SlowSettingsPortal()
    {
        m_portal.colorScheme = 1;
        m_settings.emplace(PortalSettings::replaceShared(std::make_unique<PortalSettings>(m_bus.connect("grid"))));
    }

    // The order matters: members are destroyed in reverse, so the replaced settings are put back
    // before the portal and the bus go.
    PrivateSessionBus m_bus;
    FakeSettingsPortal m_portal {m_bus.connect("portal"), true, 200};
    std::optional<PortalSettings::Replacement> m_settings;
};

// The portal comes first among the bases, so its constructor runs before the grid fixture's.
class GridAppearanceTest : public SlowSettingsPortal, public GridControllerFixture
{
};

TEST_F(GridAppearanceTest, TheGridAsksForTheColourSchemeOnceAndFollowsTheDesktopsChanges)
{
    ASSERT_TRUE(m_portal.isRegistered());
    observe(NotificationNames::kGridMinIconSizeDidChange);
    for (int build = 0; build < 3; ++build) {
        controller().prepareGrid();
        controller().openGrid();
        advance(300ms);
        EXPECT_TRUE(controller().isGridOpen());
        controller().closeGrid();
        advance(300ms);
    }
    // The answer arrives over the bus, so this waits for it instead of advancing the scheduler.
    ASSERT_TRUE(waitFor([&] { return controller().isDarkMode(); })) << "the portal's answer never reached the grid";
    EXPECT_EQ(m_portal.calls(), 1);
    advance(10ms);
    // Each build posts this notification once, so the number of posts counts builds.
    const qsizetype builds = posts(NotificationNames::kGridMinIconSizeDidChange).size();

    m_portal.announce(2);
    ASSERT_TRUE(waitFor([&] { return !controller().isDarkMode(); }));
    advance(10ms);
    EXPECT_EQ(posts(NotificationNames::kGridMinIconSizeDidChange).size(), builds + 1)
        << "the grid is built again in the new colour scheme";
    EXPECT_EQ(m_portal.calls(), 1) << "the announcement is taken as it is, not asked for again";
}

} // namespace
