/*
 * Drives a MenuViewCoordinator with key presses and checks which row ends up highlighted, which is
 * chosen and what is signalled on the way. A case spells its menu as a string of letters, which
 * rows() turns into items, so an index in a case is a position in that string, with sections and
 * separators counted. The parameterised test sets the items, Alt state and start row before it
 * sends the keys, and a separate test covers reset().
 */
#include "action_editing/menu/MenuViewCoordinator.h"

#include <QSignalSpy>

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// A row by letter: "i" an entry, "s" a section, "-" a separator, "x" a disabled entry, "d" the
// "Develop Action..." row.
ModernMenuItems rows(const QString& kinds)
{
    ModernMenuItems items;
    for (const QChar kind : kinds) {
        // Letters without a branch of their own become plain enabled entries, so a mistyped letter
        // passes as "i".
        if (kind == 's')
            items.append(ModernMenuItemData::sectionWithTitle("Section"));
        else if (kind == '-')
            items.append(ModernMenuItemData::separator());
        else
            items.append(std::make_shared<ModernMenuItemData>(
                kind == 'd' ? ModernMenuItemData::developActionTitle() : QString("Row"), QImage(),
                ModernMenuItemData::Action(), nullptr, nullptr, false, false, kind != 'x'));
    }
    return items;
}

struct KeyCase
{
    const char* name;
    QString kinds;
    bool optionKeyDown;
    std::optional<int> start;
    QList<int> keys;
    std::optional<int> end;
    int navigations; // keyboard-navigation signals
    int chosen; // index of the chosen row, -1 for none
    // The text sent with the space key. The empty text in one case stands for a space press that
    // types something else, which must not choose the row.
    QString text = " ";
};

class MenuKeyboard : public ::testing::TestWithParam<KeyCase>
{
};

TEST_P(MenuKeyboard, MovesOverTheReachableRowsAndChoosesTheHighlightedOne)
{
    const KeyCase& test = GetParam();
    MenuViewCoordinator coordinator;
    coordinator.items = rows(test.kinds);
    coordinator.isOptionKeyDown = test.optionKeyDown;
    int chosen = -1;
    int popoverHides = 0;
    coordinator.onItemSelected = [&](const ModernMenuItemPtr& item) {
        // Rows share the title "Row", so the chosen one is told by its index. An item that is not
        // in the list would give -1, the same as no choice.
        chosen = static_cast<int>(coordinator.items.indexOf(item));
    };
    coordinator.onHidePopover = [&] {
        ++popoverHides;
    };
    coordinator.setKeyboardActiveItemIndex(test.start);
    // Created after the start row is set, so that setting it is not counted among the navigations.
    QSignalSpy navigated(&coordinator, &MenuViewCoordinator::keyboardNavigated);
    // Only the space key carries text; the others are sent with an empty string.
    for (int key : test.keys)
        coordinator.handleKey(key, key == Qt::Key_Space ? test.text : QString());

    EXPECT_EQ(coordinator.keyboardActiveItemIndex(), test.end);
    EXPECT_EQ(navigated.size(), test.navigations);
    EXPECT_EQ(chosen, test.chosen);
    const auto moves = std::count_if(test.keys.begin(), test.keys.end(),
                                     [](int key) { return key == Qt::Key_Up || key == Qt::Key_Down; });
    // Every Up or Down press hides the popover once, even when the highlight stays where it is.
    // The case with a single reachable row expects two hides but no navigation signal.
    EXPECT_EQ(popoverHides, moves);
    // Without an arrow key, or with nothing highlighted at the end, the scroll target is left
    // unchecked.
    if (test.end && moves > 0) {
        EXPECT_EQ(coordinator.scrollToId(), test.end);
    }
}

// In "is-ii" the reachable rows are 0, 3 and 4, so two Down presses from no selection go to 0 and
// then 3, and Return chooses 3. Moving past either end wraps around: Down from 3 in "i-si" gives
// 0. A start on a row that cannot be reached counts as no selection, so Down from the section at 1
// in "isi" gives 0 and not 2.
INSTANTIATE_TEST_SUITE_P(
    Keys,
    MenuKeyboard,
    ::testing::Values(
        KeyCase {"UpWithoutSelectionTakesTheLastRow", "iis-i", false, std::nullopt, {Qt::Key_Up}, 4, 1, -1},
        KeyCase {"DownFromTheLastRowWraps", "i-si", false, 3, {Qt::Key_Down}, 0, 1, -1},
        KeyCase {"UpFromTheFirstRowWraps", "i-si", false, 0, {Qt::Key_Up}, 3, 1, -1},
        KeyCase {"SkipsSectionsSeparatorsAndDisabledRows", "is-xi", false, 0, {Qt::Key_Down}, 4, 1, -1},
        KeyCase {"TheOnlyRowAlreadySelectedSignalsNothing", "si", false, 1, {Qt::Key_Down, Qt::Key_Up}, 1, 0, -1},
        KeyCase {"TheDevelopRowIsSkippedWithAltUp", "idi", false, 0, {Qt::Key_Down}, 2, 1, -1},
        KeyCase {"TheDevelopRowIsReachedWithAltHeld", "idi", true, 0, {Qt::Key_Down}, 1, 1, -1},
        KeyCase {"OnlyTheHiddenRowLeavesNothingSelected",
                 "d",
                 false,
                 std::nullopt,
                 {Qt::Key_Down, Qt::Key_Up},
                 std::nullopt,
                 0,
                 -1},
        KeyCase {"OnlyTheDevelopRowWithAltHeld", "d", true, std::nullopt, {Qt::Key_Down}, 0, 1, -1},
        KeyCase {"AnIndexNotReachableStartsOverFromTheTop", "isi", false, 1, {Qt::Key_Down}, 0, 1, -1},
        KeyCase {"DownDownReturnChoosesTheSecondRow",
                 "is-ii",
                 false,
                 std::nullopt,
                 {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return},
                 3,
                 2,
                 3},
        KeyCase {"EnterChooses", "ii", false, 1, {Qt::Key_Enter}, 1, 0, 1},
        KeyCase {"ReturnWithoutSelectionDoesNothing", "ii", false, std::nullopt, {Qt::Key_Return}, std::nullopt, 0, -1},
        KeyCase {"SpaceChooses", "ii", false, 0, {Qt::Key_Space}, 0, 0, 0},
        KeyCase {"SpaceTypingSomethingElseDoesNothing", "ii", false, 0, {Qt::Key_Space}, 0, 0, -1, ""},
        KeyCase {"OtherKeysDoNothing", "ii", false, 0, {Qt::Key_A, Qt::Key_Left}, 0, 0, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MenuKeyboardReset, ANewShowingStartsWithNothingSelected)
{
    MenuViewCoordinator coordinator;
    coordinator.items = rows("ii");
    // The key press and the popover item give reset() a highlighted row, a scroll target and an
    // active item to clear.
    coordinator.handleKey(Qt::Key_Down, {});
    coordinator.setActivePopoverItem(coordinator.items.first());
    coordinator.reset();
    EXPECT_EQ(coordinator.keyboardActiveItemIndex(), std::nullopt);
    EXPECT_EQ(coordinator.scrollToId(), std::nullopt);
    EXPECT_EQ(coordinator.activePopoverItem(), nullptr);
}

} // namespace
