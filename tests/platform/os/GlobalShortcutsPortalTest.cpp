/*
 * Checks that the shortcuts given to a GlobalShortcutsPortal are bound in the desktop's portal,
 * that a press comes back as a signal, and that the client says so when none can work. Client and
 * portal talk over a private session bus on separate connections, so results arrive later and are
 * awaited with waitFor. The portal is either a fake made by the test or a service the bus starts
 * on demand. A QSignalSpy records only what is emitted after it is made, so each is attached
 * before the step that sets its signal off.
 */
#include "platform/os/GlobalShortcutsPortal.h"

#include "support/FakeGlobalShortcutsPortal.h"
#include "support/PrivateSessionBus.h"
#include "support/SessionBusTest.h"
#include "support/StartablePortal.h"
#include "support/WaitFor.h"

#include <QSignalSpy>

#include <gtest/gtest.h>
#include <memory>

namespace {

using Binding = FakeGlobalShortcutsPortal::Binding;

// PopOut has no keys, yet it is offered to the portal like the other, with an empty trigger.
const QList<GlobalShortcutsPortal::Shortcut> kShortcuts {{"Toggle", "Show or hide", "F3"}, {"PopOut", "Pop out", ""}};
// What the fake must receive for kShortcuts, in the same order. F3 is written alike in both
// notations, so nothing is translated here.
const QList<Binding> kBound {{"Toggle", "Show or hide", "F3"}, {"PopOut", "Pop out", ""}};

using GlobalShortcutsPortalTest = SessionBusTest;

TEST_F(GlobalShortcutsPortalTest, BindsTheShortcutsOnceThePortalAppearsAndHearsTheirActivation)
{
    GlobalShortcutsPortal client(m_bus.connect("application"));
    QSignalSpy bound(&client, &GlobalShortcutsPortal::bound);
    // No portal is on the bus yet, so the client has to keep the list until one registers.
    client.bindShortcuts(kShortcuts);

    FakeGlobalShortcutsPortal portal(m_bus.connect("portal"));
    ASSERT_TRUE(portal.isRegistered());
    ASSERT_TRUE(waitFor([&] { return portal.bindCount() == 1; }));
    EXPECT_EQ(portal.bindings(), kBound);
    EXPECT_TRUE(waitFor([&] { return bound.size() == 1; })) << "the client hears the desktop took them";

    QSignalSpy activated(&client, &GlobalShortcutsPortal::activated);
    portal.activate("PopOut");
    ASSERT_TRUE(waitFor([&] { return activated.size() == 1; }));
    EXPECT_EQ(activated.at(0).at(0).toString(), "PopOut");

    // A change binds again in the same session.
    client.bindShortcuts({{"Toggle", "Show or hide", "ALT+F3"}});
    ASSERT_TRUE(waitFor([&] { return portal.bindCount() == 2; }));
    // The second request replaces the first: PopOut, which it leaves out, is no longer among the
    // bindings.
    EXPECT_EQ(portal.bindings(), (QList<Binding> {{"Toggle", "Show or hide", "ALT+F3"}}));
}

// The reverse order of the test above. No portal appears after bindShortcuts, so a client that
// only waited for one to appear would never bind.
TEST_F(GlobalShortcutsPortalTest, BindsAtOnceWhenThePortalIsAlreadyThere)
{
    FakeGlobalShortcutsPortal portal(m_bus.connect("portal"));
    ASSERT_TRUE(portal.isRegistered());
    GlobalShortcutsPortal client(m_bus.connect("application"));
    client.bindShortcuts(kShortcuts);
    ASSERT_TRUE(waitFor([&] { return portal.bindCount() == 1; }));
    EXPECT_EQ(portal.bindings(), kBound);
}

// A desktop that asks the user may get none of the shortcuts bound: they do nothing, and the user
// hears it as from a desktop without the portal.
TEST_F(GlobalShortcutsPortalTest, ShortcutsTheUserBindsNoneOfCountAsUnavailable)
{
    FakeGlobalShortcutsPortal portal(m_bus.connect("portal"));
    ASSERT_TRUE(portal.isRegistered());
    // Set before the client asks, so that its first request is already answered with nothing
    // bound.
    portal.bindNone();
    GlobalShortcutsPortal client(m_bus.connect("application"));
    QSignalSpy bound(&client, &GlobalShortcutsPortal::bound);
    QSignalSpy unavailable(&client, &GlobalShortcutsPortal::unavailable);
    client.bindShortcuts(kShortcuts);
    ASSERT_TRUE(waitFor([&] { return unavailable.size() == 1; }));
    EXPECT_EQ(unavailable.at(0).at(0).toString(), "none of the shortcuts was bound in the desktop's settings");
    EXPECT_EQ(portal.bindings(), kBound) << "all were offered";
    EXPECT_TRUE(bound.isEmpty());
}

// A bus that starts the services of a folder of the test's own: the portal when the folder holds its
// .service file, nothing when it is empty, as on a desktop that installs no portal.
class GlobalShortcutsPortalActivationTest : public testing::Test
{
protected:
    StartablePortal m_portal;
};

TEST_F(GlobalShortcutsPortalActivationTest, StartsThePortalThroughTheBusAndBindsInIt)
{
    ASSERT_TRUE(m_portal.install());
    PrivateSessionBus bus(PrivateSessionBus::Access::ThisUser, {}, m_portal.servicesFolder());
    ASSERT_TRUE(busStarted(bus.address()));
    GlobalShortcutsPortal client(bus.connect("application"));
    QSignalSpy activated(&client, &GlobalShortcutsPortal::activated);
    QSignalSpy unavailable(&client, &GlobalShortcutsPortal::unavailable);

    client.bindShortcuts(kShortcuts);
    // The portal the bus started presses the first shortcut once it is bound.
    ASSERT_TRUE(waitFor([&] { return activated.size() == 1 || !unavailable.isEmpty(); }))
        << "bound: " << m_portal.bound().join(" / ").toStdString();
    EXPECT_EQ(activated.at(0).at(0).toString(), "Toggle");
    // Each shortcut is one entry with its fields joined by a bar; PopOut's ends in a bar because
    // its trigger is empty.
    EXPECT_EQ(m_portal.bound(), (QStringList {"bound", "Toggle|Show or hide|F3", "PopOut|Pop out|"}));
    EXPECT_TRUE(unavailable.isEmpty()) << unavailable.value(0).value(0).toString().toStdString();
}

// Leaves out install(), so the services folder stays empty and the bus has nothing to start under
// the portal's name. That name must be in the reason given.
TEST_F(GlobalShortcutsPortalActivationTest, SaysTheDesktopOffersNoShortcutsWhenTheBusCanStartNoPortal)
{
    PrivateSessionBus bus(PrivateSessionBus::Access::ThisUser, {}, m_portal.servicesFolder());
    ASSERT_TRUE(busStarted(bus.address()));
    GlobalShortcutsPortal client(bus.connect("application"));
    QSignalSpy unavailable(&client, &GlobalShortcutsPortal::unavailable);

    client.bindShortcuts(kShortcuts);
    ASSERT_TRUE(waitFor([&] { return unavailable.size() == 1; }));
    EXPECT_TRUE(unavailable.at(0).at(0).toString().contains("org.freedesktop.portal.Desktop"))
        << unavailable.at(0).at(0).toString().toStdString();
    // Each new attempt asks the bus again and hears the same.
    client.bindShortcuts({{"Toggle", "Show or hide", "ALT+F3"}});
    // The spy keeps the first signal, so the second attempt brings the count to 2.
    EXPECT_TRUE(waitFor([&] { return unavailable.size() == 2; }));
}

// Modifiers change their names, Ctrl to CTRL and Meta to LOGO. A letter goes to lower case even
// beside Shift, so Ctrl+Shift+K gives CTRL+SHIFT+k, while F3 and Space stay as they are. No keys
// give an empty trigger.
TEST(GlobalShortcutsPortalTrigger, WritesKeysInThePortalsNotation)
{
    const QList<std::pair<QString, QString>> cases {
        {"F3", "F3"}, {"Alt+F3", "ALT+F3"}, {"Ctrl+Shift+K", "CTRL+SHIFT+k"}, {"Meta+Space", "LOGO+Space"}, {"", ""}};
    for (const auto& [keys, trigger] : cases)
        EXPECT_EQ(GlobalShortcutsPortal::triggerForKeySequence(keys), trigger) << keys.toStdString();
}

} // namespace
