/*
 * Runs the recently shared menu and its grid button against the real controllers. Entries added to
 * the store become menu rows. Triggering a row fills the clipboard, closes the grid through a hook
 * and sends a notification whose click may open a URL. One fixture follows that path with a task
 * environment and a fake notification server, the other watches when the button is hidden on an
 * open grid. Store, menu and status line are process-wide singletons, so each fixture resets the
 * ones it uses before and after every test.
 */
#include "engine/recentlyshared/RecentlySharedController.h"
#include "engine/task/support/TaskTestEnvironment.h"
#include "grid/controller/GridControllerFixture.h"
#include "grid/menus/RecentlySharedButton.h"
#include "grid/menus/RecentlySharedMenuController.h"
#include "grid/status/GridStatusMessageController.h"
#include "support/ImageBytes.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

namespace {

// Flattens the menu into one list, with "-" for a separator, so a single comparison checks the
// rows, their order and that no extra row is there.
QStringList entryTitles()
{
    QStringList titles;
    for (QAction* action :
         RecentlySharedMenuController::sharedRecentlySharedMenuController().recentlySharedMenu()->actions())
        titles.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return titles;
}

// Matches the whole text and gives the first hit, or null when no row has it. The tests trigger
// the result directly, so the title they pass must be on the menu.
QAction* entryTitled(const QString& title)
{
    for (QAction* action :
         RecentlySharedMenuController::sharedRecentlySharedMenuController().recentlySharedMenu()->actions()) {
        if (action->text() == title)
            return action;
    }
    return nullptr;
}

// A script action's result, through the real task, the menu, the clipboard and the notification
// server, up to the click on the notification.
class RecentlySharedRoundTripTest : public ::testing::Test
{
protected:
    RecentlySharedRoundTripTest()
    {
        RecentlySharedController::resetShared();
        RecentlySharedMenuController::resetShared();
        // Records the URL instead of handing it to a browser. The lambdas capture this, and the
        // members they write to already exist because members are built before the constructor
        // body runs.
        NotificationController::shared().setUrlOpener([this](const QUrl& url) { m_opened.append(url); });
        EngineHooks::shared().grid.closeGrid.set([this] { ++m_closes; });
    }
    ~RecentlySharedRoundTripTest() override
    {
        // Both resets run while env is still alive, since members are destroyed after this body.
        RecentlySharedMenuController::resetShared();
        RecentlySharedController::resetShared();
    }

    // The notification the menu sent last, once the server has it.
    FakeNotificationServer::Call lastNotification(size_t count)
    {
        // The count is the total the server has received since env was made, not the number of new
        // calls. If it isn't reached in ten seconds, the latest call or an empty one is returned,
        // so the caller's comparisons fail instead of back() being read on an empty list.
        env.runUntil([&] { return env.notificationServer->calls().size() >= count; }, 10000);
        return env.notificationServer->calls().empty() ? FakeNotificationServer::Call {}
                                                       : env.notificationServer->calls().back();
    }

    TaskTestEnvironment env;
    QList<QUrl> m_opened;
    int m_closes = 0;
};

TEST_F(RecentlySharedRoundTripTest, AScriptsUrlIsCopiedAgainFromTheMenuAndItsNotificationOpensIt)
{
    const TaskPtr task = env.startTask(env.addScriptAction("Uploader", "printf 'URL: https://e.example/page\\n'"));
    ASSERT_TRUE(env.runUntilFinished(task));
    // The task may send notifications of its own. Counting them first lets the test wait for the
    // one after: if the task sent 1, it waits until there are 2.
    const size_t sentByTask = env.notificationServer->calls().size();
    ASSERT_EQ(RecentlySharedController::sharedRecentlySharedController().items().size(), 1);
    // The title is read from the stored entry rather than spelled out, so the test doesn't depend
    // on how a task's result is titled.
    const QString title
        = RecentlySharedController::sharedRecentlySharedController().items().first().toMap().value("title").toString();
    EXPECT_EQ(entryTitles(), QStringList({title, "-", "Clear Menu"}));
    // Overwrites whatever the task left on the clipboard, so the check below can pass only if the
    // menu row copies the URL again.
    QGuiApplication::clipboard()->setText("something else");

    entryTitled(title)->trigger();

    EXPECT_EQ(m_closes, 1);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "https://e.example/page");
    const FakeNotificationServer::Call sent = lastNotification(sentByTask + 1);
    EXPECT_EQ(sent.summary, "URL is now on clipboard");
    EXPECT_EQ(sent.body, "Click here to open the URL");
    // The click travels back through the server, so the opener is waited for rather than checked
    // at once.
    env.notificationServer->click(sent.id);
    ASSERT_TRUE(env.runUntil([&] { return !m_opened.isEmpty(); }, 10000));
    EXPECT_EQ(m_opened, QList<QUrl> {QUrl("https://e.example/page")});
}

TEST_F(RecentlySharedRoundTripTest, ATextEntrysNotificationOpensNothing)
{
    // The text looks like a file path on purpose: an entry of type 2 is still copied as plain
    // text, and its notification offers nothing to open.
    RecentlySharedController::sharedRecentlySharedController().addItem({{"item", "/etc/passwd"},
                                                                        {"title", "A path - Notes"},
                                                                        {"type", 2},
                                                                        {"icon", pngBytes(QSize(32, 32), Qt::blue)}});

    entryTitled("A path - Notes")->trigger();

    EXPECT_EQ(QGuiApplication::clipboard()->text(), "/etc/passwd");
    // No task ran in this test, so the menu's notification is the first the server gets.
    const FakeNotificationServer::Call sent = lastNotification(1);
    EXPECT_EQ(sent.summary, "Text is now on clipboard");
    EXPECT_EQ(sent.body, "");
    env.notificationServer->click(sent.id);
    // The condition is never true, so this spends the full 500 ms giving a wrongly opened URL time
    // to show up before the list is checked.
    env.runUntil([] { return false; }, 500);
    EXPECT_TRUE(m_opened.isEmpty());
}

TEST_F(RecentlySharedRoundTripTest, EntriesThatCannotBeShownStayListedButGetNoRow)
{
    RecentlySharedController& store = RecentlySharedController::sharedRecentlySharedController();
    store.addItem(
        {{"item", "kept"}, {"title", "Shown - Notes"}, {"type", 2}, {"icon", pngBytes(QSize(32, 32), Qt::blue)}});
    // This entry and the two after it each lack one thing a row needs: the icon, the item, then
    // the title. The store keeps all 4, while the menu lists just the complete one.
    store.addItem({{"item", "no icon"}, {"title", "No icon - Notes"}, {"type", 2}});
    store.addItem(
        {{"item", ""}, {"title", "No item - Notes"}, {"type", 2}, {"icon", pngBytes(QSize(32, 32), Qt::blue)}});
    store.addItem({{"item", "no title"}, {"title", ""}, {"type", 2}, {"icon", pngBytes(QSize(32, 32), Qt::blue)}});

    EXPECT_EQ(store.items().size(), 4);
    EXPECT_EQ(entryTitles(), QStringList({"Shown - Notes", "-", "Clear Menu"}));
}

class RecentlySharedButtonTest : public GridControllerFixture
{
protected:
    RecentlySharedButtonTest()
    {
        // The resets come before prepareGrid, because building the grid also makes the button,
        // which has to belong to the fresh controllers.
        RecentlySharedController::resetShared();
        RecentlySharedMenuController::resetShared();
        GridStatusMessageController::resetShared();
        EngineHooks::shared().grid.closeGrid.set([this] { ++m_closes; });
        controller().prepareGrid();
        controller().openGrid();
    }
    ~RecentlySharedButtonTest() override
    {
        RecentlySharedMenuController::resetShared();
        GridStatusMessageController::resetShared();
        RecentlySharedController::resetShared();
    }

    // Asks the controller each time instead of keeping the pointer, since every prepareGrid
    // replaces the button.
    RecentlySharedButton* button()
    {
        return RecentlySharedMenuController::sharedRecentlySharedMenuController().recentlySharedButton();
    }
    // Adds an entry with everything a row needs, so that it counts towards showing the button.
    void share()
    {
        RecentlySharedController::sharedRecentlySharedController().addItem(
            {{"item", "x"}, {"title", "X - Notes"}, {"type", 2}, {"icon", pngBytes(QSize(32, 32), Qt::blue)}});
    }

    int m_closes = 0;
};

TEST_F(RecentlySharedButtonTest, ShowsOnlyWhileThereIsAnEntryAndNoStatusLine)
{
    ASSERT_NE(button(), nullptr);
    EXPECT_TRUE(button()->isHidden());
    share();
    EXPECT_FALSE(button()->isHidden());

    GridStatusMessageController& messages = GridStatusMessageController::sharedGridStatusMessageController();
    messages.showStatusMessage("Choose action for 3 items");
    EXPECT_TRUE(button()->isHidden());
    // Hiding the drop bar's line mustn't bring the button back while the grid's own line is still
    // up, and neither may a new entry. It returns once the grid's line goes.
    messages.hideDropBarStatusMessage();
    EXPECT_TRUE(button()->isHidden());
    share();
    EXPECT_TRUE(button()->isHidden());
    messages.hideStatusMessage();
    EXPECT_FALSE(button()->isHidden());
    messages.showDropBarStatusMessage("Hold Alt");
    EXPECT_TRUE(button()->isHidden());
    messages.hideDropBarStatusMessage();

    // A rebuild makes a new button in the same state.
    controller().prepareGrid();
    EXPECT_FALSE(button()->isHidden());

    // Clearing empties the store itself, not just the rows, and closes the grid once.
    RecentlySharedMenuController::sharedRecentlySharedMenuController().clearMenu();
    EXPECT_TRUE(RecentlySharedController::sharedRecentlySharedController().items().isEmpty());
    EXPECT_TRUE(button()->isHidden());
    EXPECT_EQ(m_closes, 1);
}

TEST_F(RecentlySharedButtonTest, StandsOverTheTopEdgeLeftOfTheCentreAndFitsItsTitle)
{
    const auto* gridLayer = qobject_cast<Layer*>(button()->parentObject());
    ASSERT_NE(gridLayer, nullptr);
    // The centre lies 8 points left of the layer's middle: at x 292 on a layer 600 wide.
    EXPECT_EQ(button()->frame().center().x(), gridLayer->size().width() / 2 - 8);
    EXPECT_EQ(button()->frame().top(), -14);
    // Both values fit a title width plus 30, rounded up: 80.2 + 30 is 110.2, which gives 111, and
    // an empty title gives 30. Rounding to the nearest would give 110 and cut into the title's
    // space.
    EXPECT_EQ(RecentlySharedButton::widthForTitleWidth(80.2), 111);
    EXPECT_EQ(RecentlySharedButton::widthForTitleWidth(0), 30);
    // Even the narrowest button has to hold its two end caps with at least one point between them.
    EXPECT_GE(RecentlySharedButton::widthForTitleWidth(0), 2 * RecentlySharedButton::kCapWidth + 1);
}

} // namespace
