/*
 * Sends drops and clicks through EventsHandler and checks what each one sets in motion. Script
 * actions are judged by the description files their tasks leave behind, built-in actions by the
 * instance the runner holds, and special grid items by the counters and lists of the recorder. A
 * typical test sets the handler's state, performs the drop or click, then lets the event loop run
 * until the work is over and reads the traces. The clipboard, the modifier key source, the runner
 * and the task controllers are shared by the whole process, so a test waits for its own work to
 * end and takes back the key source it set.
 */
#include "../builtin/support/ScriptedBuiltInAction.h"
#include "engine/builtin/BuiltInActionRunner.h"
#include "engine/catalogue/ActionFileParser.h"
#include "engine/database/GridDatabase.h"
#include "engine/dispatch/ModifierKeys.h"
#include "engine/dispatch/PasteboardTypes.h"
#include "engine/recentlyshared/RecentlySharedController.h"
#include "engine/task/TaskStatusController.h"
#include "engine/task/TasksController.h"
#include "platform/os/DirectoryLocations.h"
#include "support/DispatchTestEnvironment.h"
#include "support/LogCapture.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QThreadPool>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// The three references are shorthands into the one environment object. It has to stay declared
// before them, because members are initialised in declaration order and the references bind to its
// parts.
class EventsHandlerTest : public ::testing::Test
{
protected:
    DispatchTestEnvironment dispatch;
    TaskTestEnvironment& env = dispatch.env;
    DispatchRecorder& hooks = dispatch.hooks;
    EventsHandler& handler = dispatch.handler;
};

// One row of the script drop table: what is dropped, the handler state beforehand, and the values
// expected in the task's description file.
struct ScriptDrop
{
    const char* name;
    // Fills the drop data when the row runs, because the table is written before the dropped files
    // exist.
    std::function<void(QMimeData& data, const QStringList& files)> fill;
    bool copy;
    // Three cases matter here: no modifier set, a modifier set to an empty string, and a named
    // one. Only the named one should reach the task.
    std::optional<QString> keyModifier;
    QString draggedType;
    // The ITEMS line as written, with {0} and {1} for the dropped files.
    QString items;
};

// Each row goes all the way from drop to finished task. The rows show that file URLs count as
// files, while a web link and plain text both count as text.
TEST_F(EventsHandlerTest, DropsOnAScriptActionRunItWithTheDropsVariables)
{
    const ScriptDrop drops[] = {
        {"two files as a copy with Option",
         [](QMimeData& d, const QStringList& f) {
             d.setUrls({QUrl::fromLocalFile(f[0]), QUrl::fromLocalFile(f[1])});
         },
         true, QString("Option"), "files", "\"{0}\" \"{1}\""},
        {"a browser's link",
         [](QMimeData& d, const QStringList&) { d.setUrls({QUrl("https://example.com/page?a=1")}); }, false,
         std::nullopt, "text", "\"https://example.com/page?a=1\""},
        {"plain text with an empty modifier", [](QMimeData& d, const QStringList&) { d.setText("two words"); }, false,
         QString(""), "text", "\"two words\""},
    };
    const GridActionPtr action = env.addScriptAction("Takes Anything", "printf 'Text: 0\\n'");
    const QStringList files {dispatch.makeFile("a.txt"), dispatch.makeFile("b c.txt")};
    for (const ScriptDrop& drop : drops) {
        QMimeData data;
        drop.fill(data, files);
        // Set on every row, false included, so that the copy state of the first row cannot carry
        // over into the next ones.
        handler.setCopyActivated(drop.copy);
        handler.setKeyModifier(drop.keyModifier);
        // The recorder counts closes over the whole test, so each row compares with the count just
        // before its own drop.
        const int closes = hooks.gridCloses;
        dispatch.drop(action, data);
        // A script run uses up the modifier: the handler must have forgotten it once the drop
        // returns, or the next run would inherit it.
        EXPECT_FALSE(handler.keyModifier().has_value()) << drop.name;
        EXPECT_EQ(hooks.gridCloses, closes + 1) << drop.name;

        const QList<DescriptionFileReader> ran = dispatch.takeRanTasks();
        // Stops the test here if nothing ran, since first() on an empty list is not allowed.
        ASSERT_EQ(ran.size(), 1) << drop.name;
        const DescriptionFileReader& task = ran.first();
        EXPECT_EQ(task.event, "dragged") << drop.name;
        EXPECT_EQ(task.variables.value("dragged_type"), drop.draggedType) << drop.name;
        // For the first row the pattern becomes the two full paths, each in its own quotes with a
        // space between, so the space inside "b c.txt" does not split that item.
        EXPECT_EQ(task.itemsText, QString(drop.items).replace("{0}", files[0]).replace("{1}", files[1])) << drop.name;
        // Looking up an absent variable gives an empty string, so rows without copy expect either
        // no OPERATION or an empty one.
        EXPECT_EQ(task.variables.value("OPERATION"), drop.copy ? "NSDragOperationCopy" : "") << drop.name;
        // An empty modifier must leave the variable out altogether, which is why presence is
        // checked here apart from the value.
        EXPECT_EQ(task.variables.contains("KEY_MODIFIERS"), drop.keyModifier && !drop.keyModifier->isEmpty())
            << drop.name;
        if (drop.keyModifier && !drop.keyModifier->isEmpty()) {
            EXPECT_EQ(task.variables.value("KEY_MODIFIERS"), *drop.keyModifier) << drop.name;
        }
    }
}

// A click hands over the modifier just as a drop does, and clears it in the handler too, but the
// description file has neither an items line nor a dragged type.
TEST_F(EventsHandlerTest, AClickRunsTheScriptWithoutItems)
{
    const GridActionPtr action = env.addScriptAction("Clickable", "printf 'Text: 0\\n'");
    handler.setKeyModifier(QString("Shift"));
    handler.performActionClick(action);
    EXPECT_FALSE(handler.keyModifier().has_value());
    const QList<DescriptionFileReader> ran = dispatch.takeRanTasks();
    ASSERT_EQ(ran.size(), 1);
    EXPECT_EQ(ran.first().event, "clicked");
    EXPECT_FALSE(ran.first().hasItems);
    EXPECT_FALSE(ran.first().variables.contains("dragged_type"));
    EXPECT_EQ(ran.first().variables.value("KEY_MODIFIERS"), "Shift");
}

// Only the first item decides. An existing path followed by the plain word "more" still gives
// "files", while a first item that is no existing path gives "text", and so does an empty list.
TEST_F(EventsHandlerTest, TheCommandLinesDraggedTypeFollowsItsFirstItem)
{
    const GridActionPtr action = env.addScriptAction("From The Tool", "printf 'Text: 0\\n'");
    const QString existing = dispatch.makeFile("exists.txt");
    const struct
    {
        QStringList items;
        QString draggedType;
    } cases[] = {{{existing, "more"}, "files"}, {{"not a path"}, "text"}, {{}, "text"}};
    for (const auto& testCase : cases) {
        // An empty list counts as items and starts a task. Passing no list at all is a different
        // case, which starts none.
        handler.createTaskForAction(action, testCase.items, EventsHandler::kDraggedEvent, true);
        const QList<DescriptionFileReader> ran = dispatch.takeRanTasks();
        ASSERT_EQ(ran.size(), 1);
        EXPECT_EQ(ran.first().variables.value("dragged_type"), testCase.draggedType)
            << testCase.items.join(',').toStdString();
    }
}

// Covers two refusals: a dragged event that comes without a list of items, and a drop on an action
// whose database row has gone.
TEST_F(EventsHandlerTest, ADraggedRunWithoutItemsOrADeletedActionStartsNothing)
{
    const GridActionPtr action = env.addScriptAction("Goes Away", "printf 'Text: 0\\n'");
    handler.setKeyModifier(QString("Option"));
    handler.createTaskForAction(action, std::nullopt, EventsHandler::kDraggedEvent, false);
    EXPECT_FALSE(TasksController::sharedTasksController().hasTasks());
    // No run took the modifier, so it is still there, unlike after a drop that starts a script.
    EXPECT_EQ(handler.keyModifier(), QString("Option"));

    // Only the stored row is removed. The test keeps its own pointer to the action, so the drop
    // below uses an object that the database no longer knows.
    ASSERT_TRUE(GridDatabase::sharedGridDatabase().getGridActionWithId(action->aId())->remove());
    const std::unique_ptr<QMimeData> data(DispatchTestEnvironment::filesData({dispatch.makeFile("a.txt")}));
    dispatch.drop(action, *data);
    EXPECT_FALSE(TasksController::sharedTasksController().hasTasks());
    EXPECT_TRUE(dispatch.takeRanTasks().isEmpty());
}

// The engine has no window of its own to ask for the new names: without the layer that makes it, a
// rename drop keeps no task waiting for names that cannot come, and the log says why.
TEST_F(EventsHandlerTest, ARenameDropWithoutARenameWindowRunsNothingAndSaysWhyInTheLog)
{
    const GridActionPtr action = env.addScriptAction("Rename & Move Files", "printf 'Text: 0\\n'");
    // Has to exist before the drop, since the message looked for is logged while the drop is
    // handled.
    LogCapture log;
    const std::unique_ptr<QMimeData> data(DispatchTestEnvironment::filesData({dispatch.makeFile("a.txt")}));
    dispatch.drop(action, *data);

    EXPECT_TRUE(log.contains("Hook engine.windows.openRenameWindow called before anything set it"))
        << log.messages().join('\n').toStdString();
    EXPECT_FALSE(handler.pendingTask());
    EXPECT_FALSE(TasksController::sharedTasksController().hasTasks());
    EXPECT_TRUE(dispatch.takeRanTasks().isEmpty());
}

// Follows one built-in run from the drop to its end: the instance receives the URLs and the
// modifier, its worker reports progress and a result, and the task shows up in the notifications,
// the clipboard and the recently shared list.
TEST_F(EventsHandlerTest, ABuiltInActionGetsTheFilesAndReportsFromItsWorkThread)
{
    ScopedBuiltInClass resize("ResizeImages", [](ScriptedBuiltInAction& action) {
        action.runOnWorkerThread([](ScriptedBuiltInAction& self) {
            self.beginProgress("Resizing 2 images");
            self.setProgress(50);
            self.outputResult(BuiltInAction::OutputType::text, "2 images resized", "a.png");
            self.completeTask(true);
            self.finishAction();
        });
    });
    QList<double> progress;
    // Declared after the progress list and therefore destroyed before it. That ends the
    // connections below while the list they append to still exists.
    QObject context;
    // Connected before the drop because the status row is created during the run. Each new row is
    // then hooked up for its progress values as it appears.
    QObject::connect(&TaskStatusController::sharedTaskStatusController(), &TaskStatusController::taskAdded, &context,
                     [&](TaskStatus* row) {
                         QObject::connect(row, &TaskStatus::progressChanged, &context,
                                          [&](double value) { progress.append(value); });
                     });
    const QString folder = dispatch.makeFile("Pictures/");
    const GridActionPtr action = dispatch.storedGridAction("Resize Images", {{"path", folder}});
    // Switched on so that the later check proves the drop switched it off.
    action->setShowQuestionMark(true);
    const QStringList files {dispatch.makeFile("a.png"), dispatch.makeFile("b.png")};
    handler.setKeyModifier(QString("Option"));
    const std::unique_ptr<QMimeData> data(DispatchTestEnvironment::filesData(files));
    dispatch.drop(action, *data);

    ASSERT_EQ(BuiltInActionRunner::shared().runningBuiltInActions().size(), 1);
    // The shared pointer keeps the instance alive after the runner lets go of it, so its fields
    // can still be read further down.
    const auto instance = std::dynamic_pointer_cast<ScriptedBuiltInAction>(
        BuiltInActionRunner::shared().runningBuiltInActions().first());
    EXPECT_EQ(instance->droppedURLs, QList<QUrl>({QUrl::fromLocalFile(files[0]), QUrl::fromLocalFile(files[1])}));
    EXPECT_EQ(instance->keyModifier(), "Option");
    // The handler keeps its modifier after a drop on a built-in action, although the instance has
    // received it as well. A script drop clears it.
    EXPECT_EQ(handler.keyModifier(), QString("Option"));
    EXPECT_FALSE(action->showQuestionMark());

    // The worker's reports are read only after this wait, which runs the event loop until the exit
    // status has been announced once.
    ASSERT_TRUE(env.runUntil([&] { return env.notifications.count("QBTaskShowExitStatus") == 1; }));
    EXPECT_TRUE(instance->workedOffMainThread);
    // The list must match exactly, so finishing the task may not add a progress value of its own
    // after the 50.
    EXPECT_EQ(progress, QList<double> {50});
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "2 images resized");
    // The title joins the name given with the result and the name of the action, here "a.png" and
    // "Resize Images".
    EXPECT_EQ(RecentlySharedController::sharedRecentlySharedController().items().value(0).toMap().value("title"),
              "a.png - Resize Images");
    // Lets the pool's threads finish first, then turns the loop until the runner has released the
    // instance, so nothing from this run reaches into the next test.
    QThreadPool::globalInstance()->waitForDone();
    ASSERT_TRUE(env.runUntil([] { return BuiltInActionRunner::shared().runningBuiltInActions().isEmpty(); }));
    EXPECT_FALSE(TasksController::sharedTasksController().hasTasks());
}

// One row of the Drop Bar table. The fields up to optionHeld describe the drop, and the last three
// hold what is expected of it.
struct DropBarDrop
{
    const char* name;
    qint64 itemId;
    QString itemType;
    bool fromWithinQuillbin;
    bool clipboard;
    // The answer the recorder gives in place of the Drop Bar when asked whether the drop added
    // anything.
    bool addsSomething;
    bool optionHeld;
    // Expected to be true just for the rows that drag in from outside. A drag from within or a
    // paste from the clipboard has no delay.
    bool delay;
    int closes;
    int pinned;
};

// The grid closes only in the row where a drag from outside adds something. Option held over the
// Drop Bar shows it pinned instead, even though nothing was added.
TEST_F(EventsHandlerTest, DropsOnTheDropBarGoToTheDropBar)
{
    const DropBarDrop drops[] = {
        {"outside onto the Drop Bar", GridAction::kDropBarId, GridAction::kDropBarFilesType, false, false, true, false,
         true, 1, 0},
        {"outside, nothing added", GridAction::kDropBarId + 1, GridAction::kDropBarFilesType, false, false, false,
         false, true, 0, 0},
        {"from a stack onto another", GridAction::kDropBarId + 2, GridAction::kDropBarFilesType, true, false, true,
         false, false, 0, 0},
        {"the clipboard onto a text stack", GridAction::kDropBarId + 3, GridAction::kDropBarTextType, false, true, true,
         false, false, 0, 0},
        {"with Option and nothing added", GridAction::kDropBarId, GridAction::kDropBarFilesType, false, false, false,
         true, true, 0, 1},
    };
    const QString file = dispatch.makeFile("parked.txt");
    for (const DropBarDrop& drop : drops) {
        // Cleared for each row, because the checks below compare with plain totals and not with
        // differences.
        hooks.dropbarDrops.clear();
        hooks.gridCloses = 0;
        hooks.pinnedDropBarsShown = 0;
        hooks.dropbarAddsSomething = drop.addsSomething;
        // The function refers to the current row, so it may be called only while that row is in
        // scope. Each round replaces it.
        ModifierKeys::setKeyboardModifiersSource([&] { return drop.optionHeld ? Qt::AltModifier : Qt::NoModifier; });
        // The item is never stored in the database. Its id, type and category are all that the
        // handler is given to tell which stack is meant.
        auto item = std::make_shared<GridAction>();
        item->setAId(drop.itemId);
        item->setType(drop.itemType);
        item->setCategory(GridAction::kSpecialItemsCategory);

        const std::unique_ptr<QMimeData> data(DispatchTestEnvironment::filesData({file}));
        DragPasteboard pasteboard = DragPasteboard::withMimeData(*data);
        if (drop.clipboard) {
            // The clipboard takes ownership of the data, so it gets an object of its own and not
            // the one held by the unique pointer.
            QGuiApplication::clipboard()->setMimeData(DispatchTestEnvironment::filesData({file}));
            pasteboard = DragPasteboard::generalPasteboard();
        }
        handler.performActionDrag(item, pasteboard, drop.fromWithinQuillbin);

        ASSERT_EQ(hooks.dropbarDrops.size(), 1u) << drop.name;
        const DropbarDrop& made = hooks.dropbarDrops.front();
        EXPECT_EQ(made.dropBarId, drop.itemId) << drop.name;
        EXPECT_EQ(made.lastDragFromWithinQuillbin, drop.fromWithinQuillbin) << drop.name;
        EXPECT_EQ(made.delayPrepareGridTillGridClose, drop.delay) << drop.name;
        // The file must be readable from the recorded pasteboard in each row, also when the target
        // is a text stack or the source is the clipboard.
        EXPECT_EQ(made.pasteboard.fileURLs(), QList<QUrl> {QUrl::fromLocalFile(file)}) << drop.name;
        EXPECT_EQ(hooks.gridCloses, drop.closes) << drop.name;
        EXPECT_EQ(hooks.pinnedDropBarsShown, drop.pinned) << drop.name;
    }
    // Drops the last function, which still refers to a table row that has gone out of use.
    ModifierKeys::setKeyboardModifiersSource(nullptr);
    EXPECT_FALSE(TasksController::sharedTasksController().hasTasks());
}

// Four things are dropped together. The folder and the application become grid actions, while the
// installer is handed all four and not just the remaining two.
TEST_F(EventsHandlerTest, AddToGridAddsFoldersAndApplicationsAndHandsEverythingToTheInstaller)
{
    QFile moveFiles(DirectoryLocations::userActionsDirectory() + "/Move Files.quillbin");
    // The directory has to be there before the open below, since opening a file for writing does
    // not create its parent folders. Constructing the QFile above touches nothing on disk.
    QDir().mkpath(DirectoryLocations::userActionsDirectory());
    ASSERT_TRUE(moveFiles.open(QIODevice::WriteOnly));
    moveFiles.write("# Quillbin Action Info\n# Name: Move Files\n# Description: Moves.\n# Handles: Files\n"
                    "# Creator: Tests\n# URL: https://example.com\n");
    moveFiles.close();
    // The parser may have read the directory before this file was written, so its cache is emptied
    // to make it look again.
    ActionFileParser::sharedActionFileParser().invalidateActionsCache();
    const QString folder = dispatch.makeFile("Projects/");
    const QString application = dispatch.makeFile("editor.desktop");
    QFile entry(application);
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\nName=Editor\nExec=true\n");
    entry.close();
    const QString bundle = dispatch.makeFile("Tool.qbbundle/");
    const QString text = dispatch.makeFile("notes.txt");
    const QList<QUrl> urls {QUrl::fromLocalFile(folder), QUrl::fromLocalFile(application), QUrl::fromLocalFile(bundle),
                            QUrl::fromLocalFile(text)};

    auto addToGrid = std::make_shared<GridAction>();
    addToGrid->setAId(GridAction::kAddToGridId);
    addToGrid->setCategory(GridAction::kSpecialItemsCategory);
    const std::unique_ptr<QMimeData> data(DispatchTestEnvironment::filesData({folder, application, bundle, text}));
    dispatch.drop(addToGrid, *data);
    EXPECT_EQ(hooks.gridCloses, 1);

    // The installer is called 300 ms after the drop. Advancing by 299 and then by 1 pins down both
    // sides of that limit without real waiting.
    env.scheduler.advance(299ms);
    EXPECT_TRUE(hooks.installs.isEmpty());
    env.scheduler.advance(1ms);
    ASSERT_EQ(hooks.installs.size(), 1);
    // One call carries all the URLs, in the order in which they were dropped.
    EXPECT_EQ(hooks.installs.first(), urls);

    // Only actions pointing into the test's home are collected, so other rows in the database do
    // not disturb the comparison. The bundle and the text file must not appear.
    QMap<QString, QString> added;
    for (const GridActionPtr& action : GridDatabase::sharedGridDatabase().getAllActions())
        if (action->referencedPath().startsWith(env.home.root()))
            added.insert(action->referencedPath(), action->type());
    EXPECT_EQ(added, (QMap<QString, QString> {{folder, "Move Files"}, {application, "Open Application"}}));
}

// The drop carries only a transfer key and no files yet. The handler has to ask for the files and
// start the task later, from the callback.
TEST_F(EventsHandlerTest, PromisedFilesRunTheActionWhenTheyArrive)
{
    const GridActionPtr action = env.addScriptAction("Promised", "printf 'Text: 0\\n'");
    QMimeData data;
    data.setData(PasteboardTypes::kPortalFileTransferType, "transfer-key");
    dispatch.drop(action, data);
    ASSERT_EQ(hooks.promisedFileRequests.size(), 1u);
    EXPECT_EQ(hooks.promisedFileRequests.front().mimeData().data(PasteboardTypes::kPortalFileTransferType),
              "transfer-key");
    EXPECT_FALSE(TasksController::sharedTasksController().hasTasks());

    const QString arrived = dispatch.makeFile("arrived.jpg");
    // Plays the part of the receiver by calling the callback that the recorder kept. From here on
    // the run looks like an ordinary drop of one file.
    hooks.promisedFilesArrived({arrived});
    const QList<DescriptionFileReader> ran = dispatch.takeRanTasks();
    ASSERT_EQ(ran.size(), 1);
    EXPECT_EQ(ran.first().variables.value("dragged_type"), "files");
    EXPECT_EQ(ran.first().itemsText, "\"" + arrived + "\"");
}

// Open URL gets a clipboard holding just an image, and nothing may start: no instance, no task and
// no request for promised files. The grid stays open as well.
TEST_F(EventsHandlerTest, AClipboardImageOnAnItemThatIsNoDropBarTargetRunsNothing)
{
    // Left as a plain pointer because the clipboard becomes its owner in setMimeData.
    auto* image = new QMimeData;
    image->setData(PasteboardTypes::kTIFFType, "II*");
    QGuiApplication::clipboard()->setMimeData(image);
    auto openURL = dispatch.storedGridAction("Open URL");
    handler.performActionDrag(openURL, DragPasteboard::generalPasteboard(), false);
    EXPECT_TRUE(BuiltInActionRunner::shared().runningBuiltInActions().isEmpty());
    EXPECT_FALSE(TasksController::sharedTasksController().hasTasks());
    EXPECT_TRUE(hooks.promisedFileRequests.empty());
    EXPECT_EQ(hooks.gridCloses, 0);
}

TEST_F(EventsHandlerTest, ClicksOnSpecialItemsAndItemsThatCannotRun)
{
    // Listens from before the first click, so the count of one further down covers the whole test.
    NotificationRecorder closings({"QBCloseActionConfigWindows"});
    // Builds an unsaved special item, which a click tells apart by its id and type.
    auto special = [](qint64 id, const QString& type) {
        auto item = std::make_shared<GridAction>();
        item->setAId(id);
        item->setType(type);
        item->setCategory(GridAction::kSpecialItemsCategory);
        return item;
    };
    handler.performActionClick(special(GridAction::kAddToGridId, QString()));
    EXPECT_EQ(hooks.addActionMenus, 1);

    handler.performActionClick(special(GridAction::kDropBarId, GridAction::kDropBarFilesType));
    EXPECT_EQ(hooks.pinnedDropBarsShown, 1);
    EXPECT_EQ(hooks.gridCloses, 1);

    handler.performActionClick(special(GridAction::kDropBarId + 1, GridAction::kDropBarFilesType));
    handler.performActionClick(special(GridAction::kDropBarId + 2, GridAction::kDropBarTextType));
    // A click on a file stack opens it, and one on a text stack sends its text to the application
    // in front. Each list holds just its own id, so neither click is handled both ways.
    EXPECT_EQ(hooks.openedStacks, QList<qint64> {GridAction::kDropBarId + 1});
    EXPECT_EQ(hooks.typedStacks, QList<qint64> {GridAction::kDropBarId + 2});

    // The action's path names a folder that was never made, so the click shows the edit window for
    // it and starts no task.
    const GridActionPtr missing = env.addScriptAction("Folder Gone", "printf 'Text: 0\\n'", {},
                                                      {{"path", env.home.root() + "/no such folder"}});
    handler.performActionClick(missing);
    ASSERT_EQ(env.editWindowsShown.size(), 1);
    EXPECT_EQ(env.editWindowsShown.first()->aId(), missing->aId());
    EXPECT_EQ(closings.count("QBCloseActionConfigWindows"), 1);
    // One close came from the Drop Bar click. The three clicks after it may add only one more
    // between them.
    EXPECT_EQ(hooks.gridCloses, 2);
    EXPECT_FALSE(TasksController::sharedTasksController().hasTasks());
}

TEST_F(EventsHandlerTest, AClickOnABuiltInActionRefreshesItsBadgeAndRunsIt)
{
    ScopedBuiltInClass openURL("OpenURL", [](ScriptedBuiltInAction& action) { action.finishAction(); });
    const GridActionPtr action = dispatch.storedGridAction("Open URL", {{"path", dispatch.makeFile("Here/")}});
    action->setShowQuestionMark(true);
    handler.performActionClick(action);
    EXPECT_FALSE(action->showQuestionMark());
    // The scripted body finishes at once, yet the instance must still be listed when the click
    // returns. The list is expected to be empty only after the loop has run.
    ASSERT_EQ(BuiltInActionRunner::shared().runningBuiltInActions().size(), 1);
    EXPECT_TRUE(
        std::dynamic_pointer_cast<ScriptedBuiltInAction>(BuiltInActionRunner::shared().runningBuiltInActions().first())
            ->clicked);
    EXPECT_EQ(hooks.gridCloses, 1);
    ASSERT_TRUE(env.runUntil([] { return BuiltInActionRunner::shared().runningBuiltInActions().isEmpty(); }));
}

} // namespace
