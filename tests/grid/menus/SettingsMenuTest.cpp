/*
 * Checks the gear button's menu on a grid built by the fixture: its rows, the extra "Action
 * Console" row that appears on request, where the open menu stands on the screen, and when the
 * gear opens it. The tests call the controller directly instead of pressing keys, and a counter
 * behind the showSettings hook tells whether the settings item still works. The controller is
 * shared, so it is reset around each test, before the grid and its gear are built.
 */
#include "grid/GridHooks.h"
#include "grid/content/LayerButton.h"
#include "grid/controller/GridControllerFixture.h"
#include "grid/menus/SettingsMenuController.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

namespace {

class SettingsMenuTest : public GridControllerFixture
{
protected:
    SettingsMenuTest()
    {
        SettingsMenuController::resetShared();
        GridHooks::shared().commands.showSettings.set([this] { ++m_settingsShown; });
        controller().prepareGrid();
    }
    ~SettingsMenuTest() override { SettingsMenuController::resetShared(); }

    SettingsMenuController& gear() { return SettingsMenuController::sharedSettingsMenuController(); }
    QStringList rows()
    {
        QStringList shown;
        for (QAction* action : gear().settingsMenu()->actions())
            shown.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        return shown;
    }
    QAction* item(const QString& title)
    {
        for (QAction* action : gear().settingsMenu()->actions()) {
            if (action->text() == title)
                return action;
        }
        return nullptr;
    }

    // As a member it is built before the constructor body sets showSettings and destroyed after
    // the destructor body, so it spans the whole time the test's hook is in place.
    RestoredHooks<GridHooks> m_restoredGridHooks;
    int m_settingsShown = 0;
};

TEST_F(SettingsMenuTest, AltShowsTheActionConsoleRightUnderSettingsUntilItIsReleased)
{
    const QStringList plain {"About Quillbin",  "Settings...",       "-", "Documentation",
                             "Contact Support", "Show Introduction", "-", "Quit Quillbin"};
    EXPECT_EQ(rows(), plain);

    gear().updateDebugConsoleMenuItemVisibility(true);
    QStringList withConsole = plain;
    // Index 2 is the place right after "Settings..." at index 1 and before the first separator.
    withConsole.insert(2, "Action Console");
    EXPECT_EQ(rows(), withConsole);
    EXPECT_EQ(item("Action Console")->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
    // Asking for the row while it is already there must not add a second one.
    gear().updateDebugConsoleMenuItemVisibility(true);
    EXPECT_EQ(rows(), withConsole);

    gear().updateDebugConsoleMenuItemVisibility(false);
    EXPECT_EQ(rows(), plain);
}

// "Action Console" and its shortcut make the open menu wider and taller: opened against an edge of
// the screen, it still stands whole on it.
TEST_F(SettingsMenuTest, TheActionConsoleKeepsAMenuOpenedAtTheScreensEdgeWholeOnIt)
{
    QMenu* menu = gear().settingsMenu();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct Corner
    {
        const char* name;
        QPoint at;
    };
    // Both points are the last ones inside the area, so a menu opened there has to be shifted to
    // fit. The first sits 40 points below the top, which puts the pressure on the width; the
    // second presses on width and height together.
    const Corner corners[]
        = {{"right edge", QPoint(area.right(), area.top() + 40)}, {"bottom right corner", area.bottomRight()}};
    for (const Corner& corner : corners) {
        SCOPED_TRACE(corner.name);
        menu->popup(corner.at);
        ASSERT_TRUE(menu->isVisible());
        const QRect plain = menu->frameGeometry();
        // The plain menu must fit first, so that a failure further down can come only from its
        // growth.
        ASSERT_TRUE(area.contains(plain));

        gear().updateDebugConsoleMenuItemVisibility(true);
        const QRect withConsole = menu->frameGeometry();
        EXPECT_GT(withConsole.width(), plain.width());
        EXPECT_GT(withConsole.height(), plain.height());
        EXPECT_TRUE(area.contains(withConsole))
            << withConsole.x() << "," << withConsole.y() << " " << withConsole.width() << "x" << withConsole.height();

        // Takes the row out again before hiding, so the next corner also starts from the plain
        // menu.
        gear().updateDebugConsoleMenuItemVisibility(false);
        menu->hide();
    }
}

TEST_F(SettingsMenuTest, TheGearOfAClosedGridPopsNothingAndStaysUnhighlighted)
{
    LayerButton* button = gear().settingsButton();
    ASSERT_NE(button, nullptr);
    // Highlighted by hand, so the last check shows that the action clears it. The fixture prepares
    // the grid but doesn't open it.
    button->setHighlighted(true);

    button->performAction();

    EXPECT_FALSE(gear().settingsMenu()->isVisible());
    EXPECT_FALSE(button->highlighted());
}

TEST_F(SettingsMenuTest, AfterARebuildTheNewGearOpensTheMenuWhoseSettingsItemStillWorks)
{
    // The constructor has already built one grid, so this is the rebuild. The gear is fetched
    // after it, and the grid is opened because the gear of a closed one pops nothing.
    controller().prepareGrid();
    controller().openGrid();
    LayerButton* button = gear().settingsButton();
    const auto* gridLayer = qobject_cast<Layer*>(button->parentObject());
    ASSERT_NE(gridLayer, nullptr);
    // The gear reaches past the layer's corner: on a layer 600 wide its right edge is at 609.
    EXPECT_EQ(button->frame().right(), gridLayer->size().width() + 9);
    EXPECT_EQ(button->frame().top(), -21);

    button->performAction();
    ASSERT_TRUE(gear().settingsMenu()->isVisible());
    // Triggering the action directly bypasses the menu's own click handling, so the menu is hidden
    // by hand afterwards.
    item("Settings...")->trigger();
    gear().settingsMenu()->hide();

    EXPECT_EQ(m_settingsShown, 1);
}

} // namespace
