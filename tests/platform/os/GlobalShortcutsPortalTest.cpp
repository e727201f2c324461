#include "platform/os/GlobalShortcutsPortal.h"

#include "support/FakeGlobalShortcutsPortal.h"
#include "support/SessionBusTest.h"
#include "support/WaitFor.h"

#include <QSignalSpy>

#include <gtest/gtest.h>
#include <memory>

namespace {

using Binding = FakeGlobalShortcutsPortal::Binding;

const QList<GlobalShortcutsPortal::Shortcut> kShortcuts {{"Toggle", "Show or hide", "F3"}, {"PopOut", "Pop out", ""}};
const QList<Binding> kBound {{"Toggle", "Show or hide", "F3"}, {"PopOut", "Pop out", ""}};

using GlobalShortcutsPortalTest = SessionBusTest;

TEST_F(GlobalShortcutsPortalTest, BindsTheShortcutsOnceThePortalAppearsAndHearsTheirActivation)
{
    GlobalShortcutsPortal client(m_bus.connect("application"));
    client.bindShortcuts(kShortcuts);

    FakeGlobalShortcutsPortal portal(m_bus.connect("portal"));
    ASSERT_TRUE(portal.isRegistered());
    ASSERT_TRUE(waitFor([&] { return portal.bindCount() == 1; }));
    EXPECT_EQ(portal.bindings(), kBound);

    QSignalSpy activated(&client, &GlobalShortcutsPortal::activated);
    portal.activate("PopOut");
    ASSERT_TRUE(waitFor([&] { return activated.size() == 1; }));
    EXPECT_EQ(activated.at(0).at(0).toString(), "PopOut");

    // A change binds again in the same session.
    client.bindShortcuts({{"Toggle", "Show or hide", "ALT+F3"}});
    ASSERT_TRUE(waitFor([&] { return portal.bindCount() == 2; }));
    EXPECT_EQ(portal.bindings(), (QList<Binding> {{"Toggle", "Show or hide", "ALT+F3"}}));
}

TEST_F(GlobalShortcutsPortalTest, BindsAtOnceWhenThePortalIsAlreadyThere)
{
    FakeGlobalShortcutsPortal portal(m_bus.connect("portal"));
    ASSERT_TRUE(portal.isRegistered());
    GlobalShortcutsPortal client(m_bus.connect("application"));
    client.bindShortcuts(kShortcuts);
    ASSERT_TRUE(waitFor([&] { return portal.bindCount() == 1; }));
    EXPECT_EQ(portal.bindings(), kBound);
}

TEST(GlobalShortcutsPortalTrigger, WritesKeysInThePortalsNotation)
{
    const QList<std::pair<QString, QString>> cases {
        {"F3", "F3"}, {"Alt+F3", "ALT+F3"}, {"Ctrl+Shift+K", "CTRL+SHIFT+k"}, {"Meta+Space", "LOGO+Space"}, {"", ""}};
    for (const auto& [keys, trigger] : cases)
        EXPECT_EQ(GlobalShortcutsPortal::triggerForKeySequence(keys), trigger) << keys.toStdString();
}

} // namespace
