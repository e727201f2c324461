/*
 * Moves a real pointer over the toolbar of an open main grid and checks the tool tip text that
 * appears. The fixture resets the shared controllers, builds and opens the grid on top of them,
 * and resets them again afterwards so no state passes between tests. The test then runs through a
 * table of buttons, and finally works the arrow to see its text change.
 */
#include "engine/recentlyshared/RecentlySharedController.h"
#include "grid/content/GridLayout.h"
#include "grid/content/LayerButton.h"
#include "grid/controller/GridControllerFixture.h"
#include "grid/menus/RecentlySharedButton.h"
#include "grid/menus/RecentlySharedMenuController.h"
#include "grid/menus/SettingsMenuController.h"
#include "grid/status/GridStatusMessageController.h"
#include "grid/window/GridWindow.h"
#include "support/ImageBytes.h"
#include "support/WaitFor.h"

#include <QGraphicsView>
#include <QTest>
#include <QToolTip>

#include <functional>

namespace {

// The open main grid, with something shared so that every toolbar button shows.
class GridToolTipsTest : public GridControllerFixture
{
protected:
    // The resets come before prepareGrid(), so the grid is built over fresh shared state. The item
    // is added last, so its button has to appear in a grid that is already open.
    GridToolTipsTest()
    {
        RecentlySharedController::resetShared();
        RecentlySharedMenuController::resetShared();
        SettingsMenuController::resetShared();
        GridStatusMessageController::resetShared();
        controller().prepareGrid();
        controller().openGrid();
        // The Recently Shared button shows once something was shared.
        RecentlySharedController::sharedRecentlySharedController().addItem(
            {{"item", "x"}, {"title", "X - Notes"}, {"type", 2}, {"icon", pngBytes(QSize(32, 32), Qt::blue)}});
    }
    // QToolTip is one per application, so a tip left showing would outlast this grid.
    ~GridToolTipsTest() override
    {
        QToolTip::hideText();
        RecentlySharedMenuController::resetShared();
        SettingsMenuController::resetShared();
        GridStatusMessageController::resetShared();
        RecentlySharedController::resetShared();
    }

    // Rests the pointer on the middle of the button and waits for the text the grid shows there.
    bool showsToolTip(const QGraphicsItem& button, const QString& text)
    {
        QGraphicsView* view = controller().gridWindow()->gridView();
        const QPoint at = view->mapFromScene(button.sceneBoundingRect().center());
        // Without this, a tip still showing the same text could satisfy the wait before the
        // pointer has had any effect.
        QToolTip::hideText();
        QTest::mouseMove(view->viewport(), at);
        return waitFor([&] { return QToolTip::isVisible() && QToolTip::text() == text; });
    }
};

// Each toolbar button names itself when the pointer rests on it; the arrow says what a click does.
TEST_F(GridToolTipsTest, EachToolbarButtonShowsItsName)
{
    ASSERT_TRUE(waitFor([&] { return controller().gridWindow()->isVisible(); }));
    GridLayout& layout = *controller().gridLayout();
    const struct
    {
        const char* name;
        // A function, not a pointer, so the button is looked up when its row runs.
        std::function<QGraphicsItem*()> button;
        QString toolTip;
    } rows[] = {
        {"plus", [&] { return layout.addActionButton(); }, "Add Action"},
        {"arrow", [&] { return layout.toggleSpecialActionsButton(); }, "Hide Drop Bar"},
        {"pin", [&] { return layout.gridLockButton(); }, "Pin Drop Bar"},
        {"gear", [] { return SettingsMenuController::sharedSettingsMenuController().settingsButton(); }, "Menu"},
        {"recently shared",
         [] { return RecentlySharedMenuController::sharedRecentlySharedMenuController().recentlySharedButton(); },
         "Recently Shared"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QGraphicsItem* button = row.button();
        // Stops the test before a null button is dereferenced below.
        ASSERT_TRUE(button && button->isVisible());
        EXPECT_TRUE(showsToolTip(*button, row.toolTip)) << QToolTip::text().toStdString();
    }

    // The same button, read as "Hide Drop Bar" in the table, must now say "Show Drop Bar".
    layout.toggleSpecialActionsButton()->performAction();
    EXPECT_TRUE(showsToolTip(*layout.toggleSpecialActionsButton(), "Show Drop Bar")) << QToolTip::text().toStdString();
}

} // namespace
