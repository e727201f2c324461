/*
 * Opens real menus through the shared GridActionMenu and triggers their rows, checking what
 * reaches the grid, the database, the drop bar and the shortcuts tool. The fixture replaces the
 * hooks for the edit window and for closing the grid with recorders, and the tests read
 * m_editWindows and m_closes afterwards. For the shortcuts tool, small shell scripts stand in,
 * found through a path in the user defaults. Since these run as separate processes, the tests wait
 * for their results.
 */
#include "grid/menus/GridActionMenu.h"

#include "builtin_actions/shortcut/ShortcutsTool.h"
#include "engine/bookmarks/URLBookmarks.h"
#include "engine/database/GridDatabase.h"
#include "grid/GridHooks.h"
#include "grid/controller/GridControllerFixture.h"
#include "grid/dropbar/DropbarController.h"
#include "grid/dropbar/DropbarKeys.h"
#include "grid/dropbar/DropbarStacks.h"
#include "platform/os/DirectoryLocations.h"
#include "platform/os/UserDefaults.h"
#include "support/WaitFor.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

using namespace std::chrono_literals;

class GridActionMenuTest : public GridControllerFixture
{
protected:
    GridActionMenuTest()
    {
        // The menu is shared by the whole process, so it is reset before and after each test;
        // otherwise one test's open menu or current action could reach the next.
        GridActionMenu::resetShared();
        GridHooks::shared().tools.viewShortcut.set(&ShortcutsTool::viewShortcut);
        // Both recorders capture this, so they are valid only while the fixture lives.
        EngineHooks::shared().editing.showEditWindowForAction.set(
            [this](const GridActionPtr& action) { m_editWindows.append(action); });
        EngineHooks::shared().grid.closeGrid.set([this] { ++m_closes; });
    }
    ~GridActionMenuTest() override { GridActionMenu::resetShared(); }

    GridActionPtr storedAction(qint64 id) { return GridDatabase::sharedGridDatabase().getGridActionWithId(id); }
    // Returns the menu that is current after the call, which is null for an action without one.
    QMenu* popUp(const GridActionPtr& action)
    {
        GridActionMenu::sharedGridActionMenu().popUp(action, QPoint(200, 200));
        return GridActionMenu::sharedGridActionMenu().actionMenu();
    }
    // Finds the first row with exactly this title, or gives null. Separators are not skipped, but
    // their text doesn't match a title.
    static QAction* item(QMenu* menu, const QString& title)
    {
        for (QAction* action : menu->actions()) {
            if (action->text() == title)
                return action;
        }
        return nullptr;
    }
    // A shortcuts tool that writes its arguments, one a line, where the test can read them.
    QString installFakeTool()
    {
        const QString tool = m_tools.filePath("shortcuts");
        QFile file(tool);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // $0 is the script's own path, so the arguments land beside it in a file with ".args"
        // added. printf repeats its format for each argument, which puts "view" and "Make GIF" on
        // separate lines.
        file.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\n");
        file.close();
        // Without the execute permission the script could not be started as a program.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_TRUE(UserDefaults::standardUserDefaults().setValue(ShortcutsTool::kToolPathKey, tool));
        return tool;
    }

    // Members are constructed before the constructor's body runs, so this one is in place before
    // viewShortcut is set there.
    RestoredHooks<GridHooks> m_restoredGridHooks;
    QTemporaryDir m_tools;
    QList<GridActionPtr> m_editWindows;
    int m_closes = 0;
};

TEST_F(GridActionMenuTest, AnActionWithoutItsFileSaysSoAndStillEditsAndRemoves)
{
    const qint64 id = addAction("Gone");
    controller().prepareGrid();
    controller().openGrid();
    const GridActionPtr action = storedAction(id);

    QMenu* menu = popUp(action);

    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    QStringList rows;
    for (QAction* entry : menu->actions())
        rows.append(entry->isSeparator() ? "-" : entry->text());
    EXPECT_EQ(rows, QStringList({"Action file not found", "-", "Edit", "-", "Remove"}));
    EXPECT_FALSE(item(menu, "Action file not found")->isEnabled());

    // Created after the popup and before the row is triggered, so it counts only this menu's
    // closing.
    QSignalSpy closed(&GridActionMenu::sharedGridActionMenu(), &GridActionMenu::menuClosed);
    item(menu, "Edit")->trigger();
    // Triggering an action from code does not hide its menu as a click would, so the test hides
    // it; menuClosed must come exactly once over both steps.
    menu->hide();
    EXPECT_EQ(closed.size(), 1);
    ASSERT_EQ(m_editWindows.size(), 1);
    EXPECT_EQ(m_editWindows.first(), action);
    EXPECT_EQ(m_closes, 1);

    // The icon leaves with its animation, after which the stored action is gone.
    item(popUp(action), "Remove")->trigger();
    // The row is removed only when the icon's animation is over, so the clock has to move on
    // before the lookup.
    advance(1000ms);
    EXPECT_FALSE(storedAction(id));
}

TEST_F(GridActionMenuTest, TheAddToGridTileHasNoMenu)
{
    controller().prepareGrid();
    auto tile = std::make_shared<GridAction>();
    tile->setAId(GridAction::kAddToGridId);
    tile->setCategory(GridAction::kSpecialItemsCategory);

    EXPECT_EQ(popUp(tile), nullptr);
}

TEST_F(GridActionMenuTest, ViewInShortcutsStartsTheToolWithViewAndTheName)
{
    const QString tool = installFakeTool();
    auto action = std::make_shared<GridAction>();
    // This action is never stored; its menu is built from the object alone, so the id needs no row
    // in the database.
    action->setAId(7);
    action->setType("Run Shortcut");
    action->setCategory(GridAction::kActionsCategory);
    action->extraVariables().insert(GridActionMenu::kShortcutNameKey, "Make GIF");

    item(popUp(action), "View in Shortcuts")->trigger();

    EXPECT_EQ(m_closes, 1);
    ASSERT_TRUE(waitFor([&] { return QFile::exists(tool + ".args"); }, 10000));
    QFile arguments(tool + ".args");
    // The shell creates the output file before printf writes to it, so existing is not enough: the
    // test also waits until it has content.
    ASSERT_TRUE(waitFor([&] { return QFileInfo(tool + ".args").size() > 0; }, 10000));
    ASSERT_TRUE(arguments.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(arguments.readAll()), "view\nMake GIF\n");
    EXPECT_TRUE(m_alerts.alerts().empty());
}

TEST_F(GridActionMenuTest, AToolThatCannotStartIsReportedInACriticalAlert)
{
    // Nothing is created at this path, so the start itself fails.
    ASSERT_TRUE(
        UserDefaults::standardUserDefaults().setValue(ShortcutsTool::kToolPathKey, m_tools.filePath("missing-tool")));
    auto action = std::make_shared<GridAction>();
    action->setAId(7);
    action->setType("Run Shortcut");
    action->extraVariables().insert(GridActionMenu::kShortcutNameKey, "Make GIF");

    item(popUp(action), "View in Shortcuts")->trigger();

    // Checked without waiting: a failed start has to be reported before trigger returns.
    ASSERT_EQ(m_alerts.alerts().size(), 1u);
    EXPECT_EQ(m_alerts.alerts().front().title, "Failed to View in Shortcuts");
}

// A tool that could not show the shortcut says why, and the alert passes it on.
TEST_F(GridActionMenuTest, AToolThatCouldNotShowTheShortcutIsReportedWithItsReason)
{
    const QString tool = m_tools.filePath("failing");
    QFile file(tool);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Writes two lines to the error output and exits with 1. Only the second, "Error: nothing
    // opens it", is expected as the alert's message.
    file.write("#!/bin/sh\nprintf 'Opening\\nError: nothing opens it\\n' >&2\nexit 1\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(UserDefaults::standardUserDefaults().setValue(ShortcutsTool::kToolPathKey, tool));
    auto action = std::make_shared<GridAction>();
    action->setAId(7);
    action->setType("Run Shortcut");
    action->extraVariables().insert(GridActionMenu::kShortcutNameKey, "Make GIF");

    item(popUp(action), "View in Shortcuts")->trigger();

    // This tool does start, so its failure is known only once the process ends, and the alert
    // comes later.
    ASSERT_TRUE(waitFor([&] { return !m_alerts.alerts().empty(); }, 10000));
    ASSERT_EQ(m_alerts.alerts().size(), 1u);
    EXPECT_EQ(m_alerts.alerts().front().title, "Failed to View in Shortcuts");
    EXPECT_EQ(m_alerts.alerts().front().message, "Error: nothing opens it");
}

// The stack commands act on the stack whose menu is open, and only while the grid shows it: after a
// rebuild its old id may name another stack.
TEST_F(GridActionMenuTest, AStacksMenuActsOnItsStackAndOnNoOtherAfterARebuild)
{
    QVariantList stacks;
    // The one-file stack comes first so that removing it moves the three-file stack to a lower
    // place and id. Each stack is titled after its first file.
    for (const QStringList& names : {QStringList {"front.txt"}, QStringList {"a.txt", "b.txt", "c.txt"}}) {
        QVariantList items;
        for (const QString& name : names) {
            QFile file(m_tools.filePath(name));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            items.append(DropbarStacks::fileItem(URLBookmarks::getBookmarkData(QUrl::fromLocalFile(file.fileName()))));
        }
        stacks.append(QVariantMap {{DropbarKeys::kItems, items},
                                   {DropbarKeys::kTitle, names.first()},
                                   {DropbarKeys::kUuid, UUIDGenerator::uuid()}});
    }
    ASSERT_TRUE(UserDefaults::standardUserDefaults().setValue(DropbarKeys::kDropBars, stacks));
    controller().prepareGrid();
    controller().openGrid();
    DropbarController& dropbar = DropbarController::sharedDropbarController();
    // Index 1 is the one-file stack and index 2 the three-file stack; after the removal below, the
    // latter is at index 1.
    const GridActionPtr three = dropbar.dropBarGridActions().at(2);

    QMenu* menu = popUp(three);
    EXPECT_EQ(dropbar.currentGridAction(), three);
    for (const char* title : {"Separate Items", "Name Stack", "Show in File Manager", "Copy to Clipboard"})
        EXPECT_TRUE(item(menu, title)->isEnabled()) << title;

    // "qb remove 1" while the menu is open: the three files' stack now has the id 100001.
    dropbar.removeItems(GridAction::kDropBarId + 1, true);
    // Rebuilds the grid's actions while the old menu, still holding the action for the earlier id,
    // stays in use.
    controller().prepareGrid();
    item(menu, "Separate Items")->trigger();
    // Still 2, so the old menu's row did nothing: separating the three files would have left at
    // least three entries.
    ASSERT_EQ(dropbar.dropbars().size(), 2);

    // A menu opened on the rebuilt action does separate the stack, which shows that the row was
    // held back above only because its action was outdated.
    item(popUp(dropbar.dropBarGridActions().at(1)), "Separate Items")->trigger();
    QStringList titles;
    for (const QVariant& stack : UserDefaults::standardUserDefaults().arrayForKey(DropbarKeys::kDropBars))
        titles.append(stack.toMap().value(DropbarKeys::kTitle).toString());
    // Each file now has a stack of its own, titled with its name and in the old order; front.txt
    // must not come back.
    EXPECT_EQ(titles, QStringList({"a.txt", "b.txt", "c.txt"}));
}

} // namespace
