/*
 * Checks how a key modifier badge is chosen, named and put on an icon. One table runs held Qt
 * modifiers against the names an action enables, and a second test maps such a name to the
 * desktop's key name. The last test takes one icon through adding, replacing and removing its
 * badge, each step resting on the state the one before it left.
 */
#include "grid/events/KeyModifierBadge.h"

#include "engine/catalogue/ActionFile.h"
#include "grid/layers/Layer.h"
#include "grid/layers/TextLayer.h"

#include <gtest/gtest.h>

namespace {

struct HeldCase
{
    const char* name;
    const char* enabled;
    Qt::KeyboardModifiers held;
    QString modifier;
};

TEST(KeyModifierBadgeTest, AModifierCountsWhenHeldAloneAndEnabledByTheAction)
{
    const HeldCase cases[] = {
        {"Alt alone is Option", "Option", Qt::AltModifier, "Option"},
        {"Ctrl alone is Command", "Command", Qt::ControlModifier, "Command"},
        {"Super alone is Control", "Control", Qt::MetaModifier, "Control"},
        {"Shift alone", "Option, Shift", Qt::ShiftModifier, "Shift"},
        {"two held together count as none", "Option, Shift", Qt::AltModifier | Qt::ShiftModifier, ""},
        {"held but not enabled", "Shift", Qt::AltModifier, ""},
        {"nothing held", "Option", Qt::NoModifier, ""},
        {"the keypad flag is no modifier", "Option", Qt::AltModifier | Qt::KeypadModifier, "Option"},
    };
    for (const HeldCase& held : cases) {
        ActionFile actionFile;
        actionFile.setKeyModifiers(QString::fromLatin1(held.enabled));
        // QString compares null and empty as equal, so the rows that expect "" hold for either
        // result.
        EXPECT_EQ(KeyModifierBadge::modifierFor(&actionFile, held.held), held.modifier) << held.name;
    }
    EXPECT_EQ(KeyModifierBadge::modifierFor(nullptr, Qt::AltModifier), QString()) << "the Drop Bar items";
}

TEST(KeyModifierBadgeTest, TheBadgeShowsTheDesktopsKeyNames)
{
    EXPECT_EQ(KeyModifierBadge::glyphFor("Option"), "Alt");
    EXPECT_EQ(KeyModifierBadge::glyphFor("Command"), "Ctrl");
    EXPECT_EQ(KeyModifierBadge::glyphFor("Shift"), "Shift");
    EXPECT_EQ(KeyModifierBadge::glyphFor("Control"), "Super");
    EXPECT_EQ(KeyModifierBadge::glyphFor(""), QString());
}

TEST(KeyModifierBadgeTest, AnIconHoldsAtMostOneBadgeCentredOnIt)
{
    Layer grid;
    auto* icon = new Layer(&grid);
    icon->setFrame(QRectF(100, 40, 64, 64));
    KeyModifierBadge::addModifier("Alt", icon);
    auto* badge = qobject_cast<TextLayer*>(KeyModifierBadge::badgeOf(icon));
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->parentItem(), &grid);
    EXPECT_EQ(badge->text(), "Alt");
    // The badge is the icon's sibling, so both frames are in the grid's coordinates and the
    // centres can be compared directly, here at (132, 72).
    EXPECT_EQ(badge->frame().center(), icon->frame().center());
    EXPECT_TRUE(badge->ignoresHitTest()) << "a hit on the badge is a hit on what lies under it";

    KeyModifierBadge::addModifier("Ctrl", icon);
    EXPECT_EQ(KeyModifierBadge::badgeOf(icon), badge);
    // The two children are the icon and its one badge; a third would mean the second call had
    // stacked another.
    EXPECT_EQ(grid.childItems().size(), 2);

    KeyModifierBadge::removeModifier(icon);
    EXPECT_EQ(KeyModifierBadge::badgeOf(icon), nullptr);
    EXPECT_EQ(grid.childItems().size(), 1);
    KeyModifierBadge::removeModifier(icon);
}

} // namespace
