/*
 * Runs built-in actions through the real BuiltInActionRunner, with a scripted action in place of
 * the registered class, and watches what comes out: command-line replies, task rows,
 * notifications, clipboard and recently shared items. A start puts an instance in the runner's
 * list, the action reports from the main or a worker thread, and finishAction ends the run.
 * Reports reach the main thread through its event loop, so tests wait with runUntil or settle
 * before they look. The runner keeps a finished action for one more second of the test scheduler's
 * time, and it is shared by the tests, so the fixture empties it at the end.
 */
#include "../dispatch/support/DispatchRecorder.h"
#include "../task/support/TaskTestEnvironment.h"
#include "engine/builtin/BuiltInActionRunner.h"
#include "engine/catalogue/ActionFileParser.h"
#include "engine/catalogue/BuiltInActionClasses.h"
#include "engine/database/GridDatabase.h"
#include "engine/recentlyshared/RecentlySharedController.h"
#include "engine/task/CommandLineReplyTarget.h"
#include "engine/task/TaskStatusController.h"
#include "platform/core/NotificationCenter.h"
#include "support/ScriptedBuiltInAction.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// A command-line request that keeps its replies in the order they came.
class OrderedReplyTarget : public CommandLineReplyTarget
{
public:
    // The prefixes put three kinds of call into one list, so a single comparison checks their
    // kind, text and order.
    void sendResponse(const QString& response) override { replies.append("response: " + response); }
    void sendNotice(const QString& notice) override { replies.append("notice: " + notice); }
    void sendFinish(bool success) override { replies.append(success ? "finish: success" : "finish: failure"); }

    QStringList replies;
};

class BuiltInActionTest : public ::testing::Test
{
protected:
    // The body runs before the members are destroyed, so late reports still find the test
    // environment in place. It also runs when an ASSERT has ended the test early.
    ~BuiltInActionTest() override
    {
        // Every run of a test ends within it, so none is left in the list for the next.
        QThreadPool::globalInstance()->waitForDone();
        // Workers are waited for first because they may still queue reports for this thread;
        // running the event loop afterwards delivers those and lets the list empty.
        env.runUntil([] { return BuiltInActionRunner::shared().runningBuiltInActions().isEmpty(); }, 10000);
    }

    // Stores an item and reads it back by its id, so tests hand the runner an item the database
    // knows. The name equals the type, and the result is null if storing gave no id.
    GridActionPtr storedGridAction(const QString& type)
    {
        GridAction action;
        action.setName(type);
        action.setType(type);
        action.setCategory(GridAction::kActionsCategory);
        const std::optional<qint64> id = action.createWithReload(false);
        return id ? GridDatabase::sharedGridDatabase().getGridActionWithId(*id) : nullptr;
    }

    // Runs are listed in the order they were started. The result is null both past the end of the
    // list and for an action that is not scripted; otherwise it shares ownership, so a test can
    // still inspect the action once the runner has let go.
    std::shared_ptr<ScriptedBuiltInAction> running(qsizetype index) const
    {
        const QList<BuiltInActionPtr>& list = BuiltInActionRunner::shared().runningBuiltInActions();
        return index < list.size() ? std::dynamic_pointer_cast<ScriptedBuiltInAction>(list.at(index)) : nullptr;
    }

    // Lets the main thread carry out what was queued for it.
    void settle() { QCoreApplication::processEvents(); }

    // Declared first and therefore destroyed last, after the recorder that follows it.
    TaskTestEnvironment env;
    DispatchRecorder hooks;
    BuiltInActionRunner& runner = BuiltInActionRunner::shared();
};

TEST_F(BuiltInActionTest, AWorkThreadsReportsArriveOnTheMainThreadAndTheFinishComesLast)
{
    ScopedBuiltInClass upload("ResizeImages", [](ScriptedBuiltInAction& action) {
        // Everything in this script is called off the main thread, while the effects checked below
        // belong to the main thread.
        action.runOnWorkerThread([](ScriptedBuiltInAction& self) {
            self.beginProgress("Resizing photo.png");
            self.setProgress(40);
            self.setIndeterminate(true);
            self.outputResult(BuiltInAction::OutputType::url, "https://example.com/photo.png", "photo.png");
            self.completeTask(true);
            self.finishAction();
        });
    });
    QList<double> progress;
    QStringList statusTexts;
    // Ends the connections when it is destroyed. It is declared after the two lists, so it goes
    // before them and no slot can write to a list that is gone.
    QObject context;
    // The row does not exist until the worker's beginProgress has reached the main thread, so its
    // signals can be connected no earlier than when it is added.
    QObject::connect(&TaskStatusController::sharedTaskStatusController(), &TaskStatusController::taskAdded, &context,
                     [&](TaskStatus* row) {
                         QObject::connect(row, &TaskStatus::progressChanged, &context,
                                          [&](double value) { progress.append(value); });
                         QObject::connect(row, &TaskStatus::statusTextChanged, &context,
                                          [&](const QString& text) { statusTexts.append(text); });
                     });
    const auto origin = std::make_shared<OrderedReplyTarget>();
    const GridActionPtr item = storedGridAction("Resize Images");

    runner.runActionWithDragWithGridAction(item, {QUrl::fromLocalFile("/tmp/photo.png")}, QString("Option"), origin);
    // The run is listed as soon as the start returns, without waiting for the worker.
    ASSERT_EQ(runner.runningBuiltInActions().size(), 1);
    const std::shared_ptr<ScriptedBuiltInAction> action = running(0);
    EXPECT_EQ(action->droppedURLs, QList<QUrl> {QUrl::fromLocalFile("/tmp/photo.png")});
    EXPECT_EQ(action->keyModifier(), "Option");
    EXPECT_EQ(hooks.gridCloses, 1);

    // The finish is the last reply, so with two replies in, the reports made before it have been
    // carried out as well.
    ASSERT_TRUE(env.runUntil([&] { return origin->replies.size() == 2; }));
    EXPECT_TRUE(action->workedOffMainThread);
    EXPECT_EQ(origin->replies, QStringList({"response: https://example.com/photo.png", "finish: success"}));
    EXPECT_EQ(statusTexts.last(), "Resizing photo.png");
    // Switching to indeterminate afterwards must not send another progress value.
    EXPECT_EQ(progress, QList<double> {40});
    EXPECT_EQ(env.notifications.count("QBTasksDeterminateUpdated"), 1);
    EXPECT_EQ(env.notifications.last("QBTaskShowExitStatus").value("success"), true);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "https://example.com/photo.png");
    // The newest result is read from the front of the list; a url result is stored with type 1 and
    // titled with its own title followed by the action's name.
    const QVariantMap entry = RecentlySharedController::sharedRecentlySharedController().items().value(0).toMap();
    EXPECT_EQ(entry.value("item"), "https://example.com/photo.png");
    EXPECT_EQ(entry.value("title"), "photo.png - Resize Images");
    EXPECT_EQ(entry.value("type"), 1);
    // The finished run must not hold on to its row.
    EXPECT_TRUE(action->builtInActionTaskBridge().taskStatus() == nullptr);

    // The runner lets go 1.0 s after the finish, not before.
    env.scheduler.advance(999ms);
    EXPECT_EQ(runner.runningBuiltInActions().size(), 1);
    env.scheduler.advance(1ms);
    EXPECT_TRUE(runner.runningBuiltInActions().isEmpty());
}

TEST_F(BuiltInActionTest, ProgressNeedsARowAndOneRunHasOneRow)
{
    // An empty script leaves the run open, so the test itself can play the action's part step by
    // step.
    ScopedBuiltInClass quiet("OpenURL", [](ScriptedBuiltInAction&) {});
    runner.runActionWithClickWithGridAction(storedGridAction("Open URL"));
    const std::shared_ptr<ScriptedBuiltInAction> action = running(0);
    ASSERT_TRUE(action);
    TaskStatusController& rows = TaskStatusController::sharedTaskStatusController();

    // Progress without a preceding beginProgress has no row to go to and must not create one.
    action->setProgress(30);
    settle();
    EXPECT_EQ(rows.numTasks(), 0);

    action->beginProgress("First");
    // A second beginProgress takes over the existing row and replaces its text: the count stays 1
    // and the text becomes "Second".
    action->beginProgress("Second");
    action->setProgress(30);
    settle();
    ASSERT_EQ(rows.numTasks(), 1);
    EXPECT_EQ(rows.getTask(0)->statusText(), "Second");
    EXPECT_EQ(rows.getTask(0)->progress(), 30);

    // The row's cancel button reaches the action.
    rows.getTask(0)->cancel();
    EXPECT_EQ(action->cancels, 1);
    // An unfinished run would stay in the runner's list and hold up the fixture's wait for an
    // empty one.
    action->finishAction();
}

TEST_F(BuiltInActionTest, AFailureWithoutARowStillShowsFailure)
{
    ScopedBuiltInClass failing("OpenURL", [](ScriptedBuiltInAction& action) {
        // The task is completed before its reason is given, yet the reason must still come ahead
        // of the finish in the replies.
        action.completeTask(false);
        action.builtInActionTaskBridge().sendFinishNotification("The address is not valid.", false);
        action.finishAction();
    });
    const auto origin = std::make_shared<OrderedReplyTarget>();
    runner.runActionWithClickWithGridAction(storedGridAction("Open URL"), origin);
    ASSERT_TRUE(env.runUntil([&] { return origin->replies.contains("finish: failure"); }));
    EXPECT_EQ(origin->replies, QStringList({"response: Error: The address is not valid.", "finish: failure"}));
    EXPECT_EQ(TaskStatusController::sharedTaskStatusController().numTasks(), 0);
    EXPECT_EQ(env.notifications.last("QBTaskShowExitStatus").value("success"), false);
    // The desktop notification is waited for separately from the replies. It is an ASSERT because
    // back() on an empty list is undefined.
    ASSERT_TRUE(env.runUntil([&] { return !env.notificationServer->calls().empty(); }));
    EXPECT_EQ(env.notificationServer->calls().back().summary, "Open URL Failed");
    EXPECT_EQ(env.notificationServer->calls().back().body, "The address is not valid.");
}

// The command-line request of a run that ends after it started hears the reason its user was shown.
TEST_F(BuiltInActionTest, AFailedRunTellsTheCommandLineTheFirstReasonShown)
{
    // The first failure notification wins over later ones, a failure without one sends just the
    // finish, and a success notification is not passed to the command line.
    const struct
    {
        const char* name;
        std::function<void(ScriptedBuiltInAction&)> run;
        QStringList replies;
    } cases[] = {
        {"failed with two notifications",
         [](ScriptedBuiltInAction& action) {
             action.builtInActionTaskBridge().sendFinishNotification("The address is not valid.", false);
             action.builtInActionTaskBridge().sendFinishNotification("Something else.", false);
             action.completeTask(false);
             action.finishAction();
         },
         {"response: Error: The address is not valid.", "finish: failure"}},
        {"failed without a notification",
         [](ScriptedBuiltInAction& action) {
             action.completeTask(false);
             action.finishAction();
         },
         {"finish: failure"}},
        {"succeeded with a notification",
         [](ScriptedBuiltInAction& action) {
             action.builtInActionTaskBridge().sendFinishNotification("All done.", true);
             action.completeTask(true);
             action.finishAction();
         },
         {"finish: success"}},
    };
    // One stored item serves all the cases; what differs is the script registered for its class.
    const GridActionPtr openURL = storedGridAction("Open URL");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedBuiltInClass scripted("OpenURL", c.run);
        const auto origin = std::make_shared<OrderedReplyTarget>();
        runner.runActionWithClickWithGridAction(openURL, origin);
        // Waits for the finish and not for a number of replies, since the cases expect different
        // numbers.
        ASSERT_TRUE(env.runUntil([&] { return origin->replies.filter("finish: ").size() == 1; }));
        // Gives a surplus reply the chance to arrive, so that the exact comparison below would
        // catch it.
        settle();
        EXPECT_EQ(origin->replies, c.replies);
    }
}

// An action that takes none of the entries: each one the runner calls ends its run at once, saying
// why, so that no run waits for an end that cannot come.
class ActionTakingNothing : public BuiltInAction
{
};

TEST_F(BuiltInActionTest, AnEntryTheActionDoesNotTakeEndsTheRunAsAFailure)
{
    BuiltInActionClasses::registerClass("SFTPUpload", [] { return std::make_unique<ActionTakingNothing>(); });
    // The registry outlives the test, so the class is replaced by an empty factory on every way
    // out, a failed ASSERT included.
    const auto unregister = qScopeGuard([] { BuiltInActionClasses::registerClass("SFTPUpload", {}); });
    const GridActionPtr item = storedGridAction("SFTP Upload");
    // A connection test starts from the catalogue's description of the action, the other entries
    // from a stored item.
    const ActionFilePtr actionFile = ActionFileParser::sharedActionFileParser().getActionWithType("SFTP Upload");
    ASSERT_TRUE(item);
    ASSERT_TRUE(actionFile);
    const struct
    {
        const char* name;
        // Takes the reply target by value so that a case can move it into the runner. The cases
        // that ignore it expect it to stay empty.
        std::function<void(std::shared_ptr<CommandLineReplyTarget> origin)> start;
        QString reason;
        // A connection test has no command-line request.
        QStringList replies;
    } cases[] = {
        {"click",
         [&](std::shared_ptr<CommandLineReplyTarget> origin) {
             runner.runActionWithClickWithGridAction(item, std::move(origin));
         },
         "SFTP Upload does not run on a click.",
         {"response: Error: SFTP Upload does not run on a click.", "finish: failure"}},
        {"dropped files",
         [&](std::shared_ptr<CommandLineReplyTarget> origin) {
             runner.runActionWithDragWithGridAction(item, {QUrl::fromLocalFile("/tmp/a.jpg")}, std::nullopt,
                                                    std::move(origin));
         },
         "SFTP Upload does not take dropped files.",
         {"response: Error: SFTP Upload does not take dropped files.", "finish: failure"}},
        // Dropped text has no command-line request either: the tool refuses text before it runs.
        {"dropped text",
         [&](std::shared_ptr<CommandLineReplyTarget>) {
             runner.runActionWithDragWithGridAction(item, QStringLiteral("some text"), std::nullopt);
         },
         "SFTP Upload does not take text.",
         {}},
        {"connection test",
         [&](std::shared_ptr<CommandLineReplyTarget>) {
             runner.runActionWithTestConnectionWithActionFile(*actionFile, {{"server", "127.0.0.1"}});
         },
         "SFTP Upload has no connection to test.",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The server's calls pile up over the cases, so a case looks for one more than before and
        // not for a fixed total.
        const std::size_t notificationsBefore = env.notificationServer->calls().size();
        const auto origin = std::make_shared<OrderedReplyTarget>();
        c.start(origin);
        // The run has already failed by now but is still listed, because the runner keeps finished
        // actions for a second.
        ASSERT_EQ(runner.runningBuiltInActions().size(), 1);
        ASSERT_TRUE(env.runUntil([&] { return env.notificationServer->calls().size() == notificationsBefore + 1; }));
        settle();
        EXPECT_EQ(origin->replies, c.replies);
        EXPECT_EQ(env.notificationServer->calls().back().summary, "SFTP Upload Failed");
        EXPECT_EQ(env.notificationServer->calls().back().body, c.reason);
        EXPECT_EQ(env.notifications.last("QBTaskShowExitStatus").value("success"), false);
        // The run has finished: the runner lets go of it a second later.
        env.scheduler.advance(1000ms);
        EXPECT_TRUE(runner.runningBuiltInActions().isEmpty());
    }
}

// A queued report must not keep its action alive or reach into it once it is destroyed.
TEST_F(BuiltInActionTest, AReportQueuedForAnActionThatHasGoneDoesNothing)
{
    const std::shared_ptr<ActionInfo> info = runner.builtInActions().getActionWithName("Open URL");
    ScopedBuiltInClass quiet("OpenURL", [](ScriptedBuiltInAction&) {});
    // Creates the action without starting it. It does not enter the running list, which leaves
    // this pointer to decide how long it lives.
    BuiltInActionPtr action = runner.getBuiltInActionWithActionInfo(info, nullptr, std::nullopt);
    ASSERT_TRUE(action);
    EXPECT_TRUE(runner.runningBuiltInActions().isEmpty());
    action->setIndeterminate(true);
    // Dropped before the event loop has had a turn, so the report just queued is delivered when
    // its action no longer exists.
    action.reset();
    settle();
    EXPECT_EQ(env.notifications.count("QBTasksDeterminateUpdated"), 0);
}

TEST_F(BuiltInActionTest, ALongResultTitleIsShortenedInRecentlyShared)
{
    // Of the 80 characters the first 50 are kept, then come three dots and the action's name: 50 +
    // 3 + 11 = 64 characters in the stored title.
    const QString title = QString(80, 'x');
    ScopedBuiltInClass result("OpenURL", [title](ScriptedBuiltInAction& action) {
        action.outputResult(BuiltInAction::OutputType::text, "the result", title);
        action.finishAction();
    });
    runner.runActionWithClickWithGridAction(storedGridAction("Open URL"));
    ASSERT_TRUE(
        env.runUntil([] { return !RecentlySharedController::sharedRecentlySharedController().items().isEmpty(); }));
    const QVariantMap entry = RecentlySharedController::sharedRecentlySharedController().items().value(0).toMap();
    EXPECT_EQ(entry.value("title"), QString(50, 'x') + "... - Open URL");
    // A text result has type 2, where a url result has 1.
    EXPECT_EQ(entry.value("type"), 2);
    // The clipboard gets the result itself and not its title.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "the result");
}

// In scheduler time the first run finishes at 0 ms and the second at 500 ms. At 1000 ms the first
// has gone and the second remains, and at 1500 ms the list is empty, so a run's second is counted
// from its own finish.
TEST_F(BuiltInActionTest, EachDropHasItsOwnInstanceUntilASecondAfterItFinishes)
{
    ScopedBuiltInClass quiet("ResizeImages", [](ScriptedBuiltInAction&) {});
    const GridActionPtr item = storedGridAction("Resize Images");
    runner.runActionWithDragWithGridAction(item, {QUrl::fromLocalFile("/tmp/a.png")}, std::nullopt);
    // An empty modifier here and an absent one above must both reach the action as an empty
    // string.
    runner.runActionWithDragWithGridAction(item, {QUrl::fromLocalFile("/tmp/b.png")}, QString());
    ASSERT_EQ(runner.runningBuiltInActions().size(), 2);
    const std::shared_ptr<ScriptedBuiltInAction> first = running(0);
    const std::shared_ptr<ScriptedBuiltInAction> second = running(1);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->keyModifier(), "");
    EXPECT_EQ(second->keyModifier(), "");

    first->finishAction();
    // The finish has to be carried out before the clock moves, or its second would start from a
    // later time.
    settle();
    env.scheduler.advance(500ms);
    second->finishAction();
    settle();
    env.scheduler.advance(500ms);
    // Compares the instance and not just the count, as letting go of the wrong run would also
    // leave one.
    EXPECT_EQ(runner.runningBuiltInActions(), QList<BuiltInActionPtr> {second});
    env.scheduler.advance(500ms);
    EXPECT_TRUE(runner.runningBuiltInActions().isEmpty());
}

// The values to test are handed over directly, so the action gets its catalogue entry and
// variables but no grid item.
TEST_F(BuiltInActionTest, AConnectionTestRunsWithoutAGridItemAndLeavesTheGrid)
{
    ScopedBuiltInClass tester("OpenURL", [](ScriptedBuiltInAction& action) { action.finishAction(); });
    const ActionFilePtr actionFile = ActionFileParser::sharedActionFileParser().getActionWithType("Open URL");
    ASSERT_TRUE(actionFile);
    runner.runActionWithTestConnectionWithActionFile(*actionFile, {{"url", "https://example.com"}});
    // The script has finished already; the action can still be found because of the second the
    // runner keeps it.
    const std::shared_ptr<ScriptedBuiltInAction> action = running(0);
    ASSERT_TRUE(action);
    EXPECT_EQ(action->testVariables.value("url"), "https://example.com");
    EXPECT_EQ(action->gridAction(), nullptr);
    EXPECT_EQ(action->actionInfo()->name(), "Open URL");
    // A drop closes the grid once, whereas a connection test must leave it open.
    EXPECT_EQ(hooks.gridCloses, 0);
}

TEST_F(BuiltInActionTest, ARunThatCannotStartRunsNothingAndEndsTheCommandLineRequest)
{
    // An empty factory leaves the catalogue entry in place but with no class to create, which is
    // the first of the two ways to fail.
    BuiltInActionClasses::registerClass("OpenURL", {});
    const auto noClass = std::make_shared<OrderedReplyTarget>();
    runner.runActionWithClickWithGridAction(storedGridAction("Open URL"), noClass);

    // The second way: this item is never stored, and its type has no catalogue entry.
    auto notInCatalogue = std::make_shared<GridAction>();
    notInCatalogue->setType("No Such Action");
    const auto noEntry = std::make_shared<OrderedReplyTarget>();
    runner.runActionWithClickWithGridAction(notInCatalogue, noEntry);

    // No event loop turn comes before these checks: a failed start has to answer the request
    // before the call returns.
    EXPECT_TRUE(runner.runningBuiltInActions().isEmpty());
    EXPECT_EQ(noClass->replies,
              QStringList({"response: Error: No class OpenURL is registered for the built-in action Open URL",
                           "finish: failure"}));
    EXPECT_EQ(noEntry->replies,
              QStringList(
                  {"response: Error: The built-in action No Such Action is not in the catalogue", "finish: failure"}));
}

TEST_F(BuiltInActionTest, TheConfigurationWindowOpensOnlyForAStoredItem)
{
    ScopedBuiltInClass configuring("OpenURL", [](ScriptedBuiltInAction& action) {
        action.runOnWorkerThread([](ScriptedBuiltInAction& self) {
            // Asked for on the worker thread, although the window belongs to the main thread.
            self.showActionConfig();
            self.finishAction();
        });
    });
    const GridActionPtr stored = storedGridAction("Open URL");
    runner.runActionWithClickWithGridAction(stored);
    ASSERT_TRUE(env.runUntil([&] { return env.editWindowsShown.size() == 1; }));
    EXPECT_EQ(env.editWindowsShown.first()->aId(), stored->aId());

    // The pointer stays valid after the removal, so the runner still gets an item, but one the
    // database no longer holds.
    const GridActionPtr removed = storedGridAction("Open URL");
    ASSERT_TRUE(removed->remove());
    runner.runActionWithClickWithGridAction(removed);
    // A window that must not appear gives nothing to wait for. The worker is therefore run to its
    // end first and the queue emptied after it; the other way round, a report queued late would be
    // missed.
    QThreadPool::globalInstance()->waitForDone();
    settle();
    // Still the one window from the stored item.
    EXPECT_EQ(env.editWindowsShown.size(), 1);
}

TEST_F(BuiltInActionTest, TheMenuBarAnimationAdvancesOnTheMainThread)
{
    // Counts the posts, while the observer below records the thread.
    NotificationRecorder advances({"QBTasksStatusItemAnimationAdvance"});
    // The centre delivers on the thread that posts: the observer sees which one that was.
    std::atomic<QThread*> postedOn = nullptr;
    QObject observer;
    NotificationCenter::defaultCenter().addObserver(
        &observer, "QBTasksStatusItemAnimationAdvance",
        [&](const QString&, const QVariantMap&) { postedOn = QThread::currentThread(); });
    ScopedBuiltInClass animating("OpenURL", [](ScriptedBuiltInAction& action) {
        action.runOnWorkerThread([](ScriptedBuiltInAction& self) {
            // A static call that carries no action with it, so the switch of threads cannot depend
            // on an instance.
            BuiltInAction::advanceStatusItemAnimation();
            self.finishAction();
        });
    });
    runner.runActionWithClickWithGridAction(storedGridAction("Open URL"));
    ASSERT_TRUE(env.runUntil([&] { return advances.count("QBTasksStatusItemAnimationAdvance") == 1; }));
    // Waited for on its own, so the test does not depend on which of the two observers is told
    // first.
    ASSERT_TRUE(env.runUntil([&] { return postedOn.load() != nullptr; }));
    // The call came from a worker, so finding the main thread here shows that the post itself was
    // moved across.
    EXPECT_EQ(postedOn.load(), QCoreApplication::instance()->thread());
}

} // namespace
