/*
 * Tries the add-action menu on a real, open grid: how it opens, what it lists, how keys and
 * pointer move through it, and how it closes. Input goes in through the grid's button, the grid
 * window's key events or a pointer event on the list; results are read from the shared menu
 * controller, the grid and the database. The controller is shared, so it is reset around each
 * test. After a close the menu ignores openings for a moment, so a test that opens it again has to
 * wait until isClosingMenu() is false.
 */
#include "action_editing/adding/AddActionController.h"
#include "action_editing/menu/AddActionMenuController.h"
#include "action_editing/menu/MenuPopover.h"
#include "action_editing/menu/ModernActionMenuController.h"
#include "action_editing/menu/ModernActionMenuView.h"
#include "action_editing/menu/PopoverWindowController.h"
#include "action_editing/support/EditingFixture.h"
#include "engine/catalogue/ActionFileParser.h"
#include "engine/dispatch/EventsHandler.h"
#include "grid/content/GridLayout.h"
#include "grid/content/LayerButton.h"
#include "grid/window/GridWindow.h"
#include "platform/os/DirectoryLocations.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QGraphicsView>
#include <QImage>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// The add-action menu over the real grid, its catalogue and its database, opened as the user opens it.
class AddActionMenuTest : public EditingFixture
{
protected:
    // Drops a controller left from earlier before the grid is built, so that the menu starts
    // without old state. The grid has to be prepared before it can be opened.
    AddActionMenuTest()
    {
        AddActionMenuController::resetShared();
        controller().prepareGrid();
        controller().openGrid();
    }
    // Runs before the base fixture is taken down, so the menu goes while the grid it belongs to
    // still exists.
    ~AddActionMenuTest() override { AddActionMenuController::resetShared(); }

    ModernActionMenuController& menu()
    {
        return AddActionMenuController::sharedAddActionMenuController().modernMenuController();
    }
    LayerButton* plusButton() { return controller().gridLayout()->addActionButton(); }
    // The "+" button pressed and released, as the grid's events view does it.
    void clickPlus()
    {
        // performAction() is called directly here, so the highlight a real press gives has to be
        // set by hand. Several tests then check that closing the menu takes it away again.
        plusButton()->setHighlighted(true);
        plusButton()->performAction();
    }
    void clickAddToGrid()
    {
        // Searches by the item's fixed id and not by its title, and stops after the first match.
        // Reaching the end records a failure but does not stop the calling test.
        for (const GridActionPtr& action : controller().gridLayout()->dropBarSectionActions()) {
            if (action->aId() == GridAction::kAddToGridId) {
                EventsHandler handler;
                handler.performActionClick(action);
                return;
            }
        }
        ADD_FAILURE() << "no Add to Grid item";
    }
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Keys go to the grid window and not to the menu's own window, so these tests also cover
        // the way keys pass from the grid to the open menu.
        QTest::keyClick(controller().gridWindow(), Qt::Key(key), modifiers);
    }
    // Lists the menu's items and not what can be seen: a row that is hidden for the moment, such
    // as "Develop Action...", is included. Section titles appear as plain text.
    QStringList titles()
    {
        QStringList texts;
        for (const ModernMenuItemPtr& item : menu().items())
            texts.append(item->isSeparator() ? QString("-") : item->title());
        return texts;
    }
    // Moves the pointer over the list to the middle of a row.
    void hover(int index)
    {
        ModernActionMenuView* view = menu().menuView();
        QWidget* list = view->findChild<QScrollArea*>()->widget();
        // The row's frame is given in the view's coordinates, but the event goes to the widget
        // inside the scroll area, so the point is converted. This keeps it right when the list is
        // scrolled.
        const QPoint point = list->mapFrom(view, view->itemFrame(index).center().toPoint());
        QMouseEvent move(QEvent::MouseMove, point, list->mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(list, &move);
    }
};

// The "+" button and the "Add to Grid" item both open the menu beside the grid's top-left corner.
TEST_F(AddActionMenuTest, ThePlusButtonAndTheAddToGridItemOpenTheMenu)
{
    for (const bool plus : {true, false}) {
        SCOPED_TRACE(plus ? "plus" : "Add to Grid");
        plus ? clickPlus() : clickAddToGrid();
        ASSERT_TRUE(menu().isMenuVisible());
        const QGraphicsView* view = controller().gridWindow()->gridView();
        EXPECT_EQ(menu().menuWindow()->pos(), view->mapToGlobal(QPoint(25, 67)));
        EXPECT_EQ(menu().menuWindow()->width(), 240);
        EXPECT_EQ(titles().mid(0, 7),
                  QStringList({"Open Application", "Move Files", "Copy Files", "Rename & Move Files",
                               "Rename & Copy Files", "-", "Built-in Actions"}));
        EXPECT_EQ(titles().mid(titles().size() - 2), QStringList({"Develop Action...", "Get More Actions..."}));
        menu().hideMenu();
        EXPECT_FALSE(plusButton()->highlighted());
        // The loop opens the menu a second time, and an opening during the closing phase would be
        // dropped.
        ASSERT_TRUE(waitFor([&] { return !menu().isClosingMenu(); }));
    }
}

TEST_F(AddActionMenuTest, DownDownReturnAddsTheSecondEntryAfterTheMenuClosed)
{
    ASSERT_TRUE(QDir().mkpath(QDir::homePath() + "/Inbox"));
    m_picker.queueAnswer({QDir::homePath() + "/Inbox"});
    QStringList added;
    // Starts as true, so the check further down also fails if the hook is never called.
    bool menuOpenWhenAdded = true;
    // Notes the state of the menu at the moment of adding and then passes the entry on to the real
    // controller, so the row is still stored.
    EngineHooks::shared().editing.addAction.set([&](const ActionFilePtr& entry) {
        added.append(entry->actionName());
        menuOpenWhenAdded = menu().isMenuVisible();
        AddActionController::sharedAddActionController().addAction(entry);
    });
    clickPlus();
    ASSERT_TRUE(menu().isMenuVisible());

    // No row is active at first: the first Down goes to index 0, "Open Application", and the
    // second to index 1, "Move Files".
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    EXPECT_EQ(menu().menuViewCoordinator().keyboardActiveItemIndex(), 1);
    key(Qt::Key_Return);

    EXPECT_EQ(added, QStringList {"Move Files"});
    EXPECT_FALSE(menuOpenWhenAdded);
    EXPECT_FALSE(plusButton()->highlighted());
    advance(200ms);
    ASSERT_TRUE(waitFor([&] { return actionRows().size() == 1; }));
    EXPECT_EQ(actionRows().first().value("type").toString(), "Move Files");
    // The new action is named after the folder the picker returned, not after its type.
    EXPECT_EQ(actionRows().first().value("name").toString(), "Inbox");
}

TEST_F(AddActionMenuTest, ReturnWithoutARowKeepsTheMenuAndEscapeClosesIt)
{
    clickPlus();
    key(Qt::Key_Return);
    // Lets a close that was merely queued happen before the menu is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(menu().isMenuVisible());
    EXPECT_TRUE(plusButton()->highlighted());

    key(Qt::Key_Escape);
    EXPECT_FALSE(menu().isMenuVisible());
    EXPECT_FALSE(plusButton()->highlighted());
    EXPECT_TRUE(controller().isGridOpen()) << "Escape belonged to the menu";
}

// A bundle copied into the user's Actions folder, as a file manager copies it: the catalogue is not told.
void copyInBundle(const QString& name)
{
    const QString bundle = DirectoryLocations::userActionsDirectory() + "/" + name + ".qbbundle";
    ASSERT_TRUE(QDir().mkpath(bundle));
    // The header carries the same kinds of metadata as the valid scripts elsewhere, and the icon
    // is written beside it, so the bundle can be listed as a complete action.
    QFile script(bundle + "/action.rb");
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QString("# Quillbin Action Info\n# Name: %1\n# Description: d\n# Handles: Files\n# Creator: c\n"
                         "# URL: https://example.invalid\n")
                     .arg(name)
                     .toUtf8());
    QImage icon(64, 64, QImage::Format_ARGB32);
    icon.fill(Qt::green);
    ASSERT_TRUE(icon.save(bundle + "/icon.png"));
}

// The menu lists the Actions folders as they are when it opens: a bundle copied in or taken out
// since the last opening shows or goes without reloading.
TEST_F(AddActionMenuTest, ListsTheBundlesInTheActionsFolderWhenItOpens)
{
    copyInBundle("Early Bird");
    // Clears the cache for the first opening alone. The second half changes the folder without
    // this call, so there the menu has to notice the change by itself.
    ActionFileParser::sharedActionFileParser().invalidateActionsCache();
    clickPlus();
    ASSERT_TRUE(menu().isMenuVisible());
    EXPECT_TRUE(titles().contains("Early Bird"));
    menu().hideMenu();
    ASSERT_TRUE(waitFor([&] { return !menu().isClosingMenu(); }));

    copyInBundle("Late Comer");
    ASSERT_TRUE(QDir(DirectoryLocations::userActionsDirectory() + "/Early Bird.qbbundle").removeRecursively());
    clickPlus();
    ASSERT_TRUE(menu().isMenuVisible());
    EXPECT_TRUE(titles().contains("Late Comer")) << titles().join(", ").toStdString();
    EXPECT_FALSE(titles().contains("Early Bird")) << titles().join(", ").toStdString();
}

// A second opening during the 0.2 s after a close is dropped, so the click that closed it on "+" does
// not open it again; after them it opens.
TEST_F(AddActionMenuTest, OpeningRightAfterAClosingIsDropped)
{
    clickPlus();
    // The second click finds the menu open and closes it. The third falls into the closing phase
    // and is dropped, and the last one, after the wait, opens the menu again.
    clickPlus();
    EXPECT_FALSE(menu().isMenuVisible());
    clickPlus();
    EXPECT_FALSE(menu().isMenuVisible());
    ASSERT_TRUE(waitFor([&] { return !menu().isClosingMenu(); }));
    clickPlus();
    EXPECT_TRUE(menu().isMenuVisible());
}

TEST_F(AddActionMenuTest, RestingOnARowShowsItsDescriptionBesideTheMenu)
{
    clickPlus();
    ASSERT_TRUE(menu().isMenuVisible());
    hover(1);
    // One round of events must not be enough to bring up the description, which appears after the
    // pointer has rested on the row.
    QCoreApplication::processEvents();
    EXPECT_EQ(menu().popoverController().popoverWindow(), nullptr) << "shown before the pointer rested";

    ASSERT_TRUE(waitFor([&] { return menu().popoverController().popoverWindow() != nullptr; }));
    EXPECT_EQ(menu().popoverController().currentItem()->title(), "Move Files");
    const QRect menuFrame = menu().menuWindow()->geometry();
    const QRect popover = menu().popoverController().popoverWindow()->geometry();
    // QRect::right() is the last column inside the rectangle, so 1 is added to get past it and 6
    // more make the gap. A menu at x 100 that is 240 wide has its right at 339, and the
    // description starts at 346.
    EXPECT_EQ(popover.left(), menuFrame.right() + 1 + 6);
    EXPECT_EQ(popover.width(), 290);
    EXPECT_TRUE(waitFor([&] { return menu().popoverController().popoverWindow()->windowOpacity() == 1.0; }));

    key(Qt::Key_Down);
    EXPECT_TRUE(menu().popoverController().isHiding()) << "a keyboard move hides the description";
}

TEST_F(AddActionMenuTest, HoldingAltShowsDevelopActionAndGrowsTheMenuDownwards)
{
    clickPlus();
    ASSERT_TRUE(menu().isMenuVisible());
    const QRect before = menu().menuWindow()->geometry();
    // The row is in the list even while it is hidden; its empty frame is what shows that it takes
    // no space.
    const qsizetype develop = titles().indexOf("Develop Action...");
    ASSERT_GE(develop, 0);
    EXPECT_TRUE(menu().menuView()->itemFrame(int(develop)).isEmpty());

    // Sent to the native window handle and not to the widget, so that the key takes the path of a
    // real key press through Qt.
    QTest::keyPress(controller().gridWindow()->windowHandle(), Qt::Key_Alt, Qt::AltModifier);
    ASSERT_TRUE(
        waitFor([&] { return menu().isMenuVisible() && menu().menuWindow()->height() == before.height() + 36; }));
    EXPECT_EQ(menu().menuWindow()->geometry().top(), before.top());
    EXPECT_FALSE(menu().menuView()->itemFrame(int(develop)).isEmpty());

    QTest::keyRelease(controller().gridWindow()->windowHandle(), Qt::Key_Alt, Qt::NoModifier);
    ASSERT_TRUE(waitFor([&] { return menu().isMenuVisible() && menu().menuWindow()->height() == before.height(); }));
    EXPECT_TRUE(menu().menuView()->itemFrame(int(develop)).isEmpty());
}

TEST_F(AddActionMenuTest, ClosingTheGridHidesTheMenu)
{
    clickPlus();
    ASSERT_TRUE(menu().isMenuVisible());
    controller().closeGrid();
    EXPECT_FALSE(menu().isMenuVisible());
    EXPECT_FALSE(plusButton()->highlighted());
}

// Whoever opened the menu hears of its closing once, not again when the reopening guard ends.
TEST_F(AddActionMenuTest, ClosingTellsTheDelegateOnce)
{
    clickPlus();
    ASSERT_TRUE(menu().isMenuVisible());
    int closes = 0;
    // Set after the menu has opened, so the counter sees nothing but the closing.
    menu().setDelegate({.menuDidClose = [&] { ++closes; }, .altKeyChanged = {}});
    key(Qt::Key_Escape);
    EXPECT_EQ(closes, 1);
    // Waits for the end of the closing phase and then checks the count again, because that end
    // must not be reported as a second close.
    ASSERT_TRUE(waitFor([&] { return !menu().isClosingMenu(); }));
    EXPECT_EQ(closes, 1);
}

// A click on the grid closes the menu and goes no further: the grid stays open.
TEST_F(AddActionMenuTest, AClickOnTheGridClosesOnlyTheMenu)
{
    clickPlus();
    QWidget* viewport = controller().gridWindow()->gridView()->viewport();
    // The point lies in the middle of the width and 5 pixels above the bottom edge, away from the
    // menu at the top left.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(viewport->width() / 2, viewport->height() - 5));
    EXPECT_FALSE(menu().isMenuVisible());
    EXPECT_TRUE(controller().isGridOpen());
}

struct OnGridCase
{
    const char* name;
    QStringList gridTypes;
    QStringList offered;
    QStringList notOffered;
};

class AddActionMenuOnGrid : public AddActionMenuTest, public ::testing::WithParamInterface<OnGridCase>
{
};

TEST_P(AddActionMenuOnGrid, LeavesOutWhatTheGridAlreadyHoldsWhereItMust)
{
    // These are added after the fixture has built and opened the grid, so the menu has to go by
    // what is there when it opens.
    for (const QString& type : GetParam().gridTypes)
        addAction(type, type);
    clickPlus();
    for (const QString& title : GetParam().offered)
        EXPECT_TRUE(titles().contains(title)) << title.toStdString();
    for (const QString& title : GetParam().notOffered)
        EXPECT_FALSE(titles().contains(title)) << title.toStdString();
}

// Holding an action does not generally keep it from being offered: "Open URL" stays in the menu,
// while "Move to Trash" is left out once the grid has it. The first case also shows that the
// templates are not offered by name.
INSTANTIATE_TEST_SUITE_P(
    Grids,
    AddActionMenuOnGrid,
    ::testing::Values(OnGridCase {"Empty",
                                  {},
                                  {"Move to Trash", "Open URL"},
                                  {"Custom Action Ruby Template", "Custom Action Python Template"}},
                      OnGridCase {"HoldingThem", {"Move to Trash", "Open URL"}, {"Open URL"}, {"Move to Trash"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
