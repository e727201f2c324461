/*
 * Runs adds to the Drop Bar from request to stored stack and checks order, contents, names, saved
 * copies and notifications. An add waits in a queue, asks for a thumbnail if it has files, stores
 * its stack and then calls its completion. Many tests hold the thumbnail answers to stop an add
 * halfway, change the Drop Bar meanwhile and then let the add finish. Stack ids follow position,
 * with 100001 at the front, so a stack's id shifts as others come and go while its UUID stays.
 */
#include "DropbarTestEnvironment.h"
#include "engine/EngineHooks.h"
#include "engine/notifications/NotificationController.h"
#include "grid/dropbar/DropbarAddQueue.h"
#include "grid/dropbar/DropbarKeys.h"
#include "grid/dropbar/DropbarPromisedFiles.h"
#include "grid/dropbar/DropbarSavedText.h"
#include "grid/dropbar/DropbarStacks.h"
#include "platform/os/DirectoryLocations.h"
#include "platform/os/UserDefaults.h"
#include "support/FakeNotificationServer.h"
#include "support/PrivateSessionBus.h"
#include "support/WaitFor.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>

#include <optional>
#include <sys/stat.h>

using namespace DropbarKeys;

namespace {

class DropbarAddTest : public DropbarTest
{
protected:
    // The id is looked up at the time of the call, so after an add or a removal it must be the
    // stack's new position.
    QStringList stackFileNames(qint64 id) const
    {
        QStringList names;
        for (const QUrl& file : DropbarStacks::resolvableFileUrls(stack(id)))
            names.append(file.fileName());
        return names;
    }
    QString thumbnailPath(qint64 id) const
    {
        // The picture's file is named by the stack's UUID and not by its id, which would point to
        // another stack once the order changes.
        return DropbarThumbnails::thumbnailsDirectory() + "/" + DropbarStacks::uuid(stack(id)) + ".png";
    }
};

TEST_F(DropbarAddTest, SeparateAddsAreCarriedOutInTheOrderTheyCame)
{
    // Held thumbnails keep each add unfinished until the test answers, which makes the queue's
    // order visible.
    thumbnails().setHolding(true);
    QStringList completions;
    QList<QStringList> storedWhenCompleted;
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        // The completion runs after this turn of the loop is over, so it keeps its own copy of the
        // label.
        const QString label = name;
        dropbar().addURLs({url(desktopFile(name))}, [&, label](bool) {
            completions.append(label);
            // Taken inside the completion to show that the stack is already stored when the caller
            // hears of it.
            storedWhenCompleted.append(stackTitles());
        });
    }
    EXPECT_TRUE(dropbar().addQueue().isAdding());

    for (int round = 0; round < 3; ++round) {
        // One add at a time: the next thumbnail is asked for only once the add before has ended.
        ASSERT_TRUE(waitFor([&] { return thumbnails().held().size() == 1; }));
        EXPECT_EQ(thumbnails().requestCount(), round + 1);
        thumbnails().finish(0);
        ASSERT_TRUE(waitFor([&] { return completions.size() == round + 1; }));
    }

    EXPECT_EQ(completions, QStringList({"a.txt", "b.txt", "c.txt"}));
    EXPECT_EQ(storedWhenCompleted, QList<QStringList>({{"a.txt"}, {"b.txt", "a.txt"}, {"c.txt", "b.txt", "a.txt"}}));
    EXPECT_FALSE(dropbar().addQueue().isAdding());
    EXPECT_EQ(stackFileNames(100001), QStringList({"c.txt"}));
    EXPECT_EQ(stackFileNames(100003), QStringList({"a.txt"}));
}

// One stack per file, made by one add: every thumbnail is asked for at once, and all the stacks are
// stored together when the last one is there, the last file in front; a file gone by then is left out.
TEST_F(DropbarAddTest, FilesAddedAsSeparateStacksAreStoredTogetherInOneAdd)
{
    thumbnails().setHolding(true);
    // The third file is not created on disk, so four files lead to only three thumbnail requests.
    const QList<QUrl> files {url(desktopFile("a.txt")), url(desktopFile("b.txt")), url(m_home.home() + "/gone.txt"),
                             url(desktopFile("c.txt"))};
    std::optional<QList<QUrl>> notStored;
    QStringList storedWhenCompleted;
    int rebuilds = 0;
    // Counts the grid rebuilds the add asks for, and refreshes the Drop Bar's actions so that
    // their icons can be checked below. The counter is a local taken by reference, so the hook is
    // cleared once the add has ended.
    EngineHooks::shared().grid.prepareGrid.set([&] {
        ++rebuilds;
        dropbar().prepareDropbar(false);
    });
    dropbar().addURLsAsSeparateStacks(files, [&](const QList<QUrl>& urls) {
        notStored = urls;
        storedWhenCompleted = stackTitles();
    });

    ASSERT_TRUE(waitFor([&] { return thumbnails().held().size() == 3; }));
    for (int answered = 0; answered < 3; ++answered) {
        EXPECT_TRUE(stackTitles().isEmpty());
        // Answers the newest request first, so the order c, b, a in the result must come from the
        // order of the files and not from that of the thumbnails.
        thumbnails().finish(thumbnails().held().size() - 1);
    }
    ASSERT_TRUE(waitFor([&] { return notStored.has_value(); }));
    EngineHooks::shared().grid.prepareGrid.set(nullptr);

    // The completion receives the files that got no stack, here only the missing one.
    EXPECT_EQ(*notStored, QList<QUrl>({files.at(2)}));
    EXPECT_EQ(storedWhenCompleted, QStringList({"c.txt", "b.txt", "a.txt"}));
    EXPECT_EQ(stackTitles(), QStringList({"c.txt", "b.txt", "a.txt"}));
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(thumbnails().requestCount(), 3);
    for (const QString name : {"a.txt", "b.txt", "c.txt"}) {
        // Position, id and action index run in step, but the Drop Bar item itself takes action 0.
        // For "b.txt" the position is 1, the id 100002 and the action index 2.
        const qsizetype index = stackTitles().indexOf(name);
        EXPECT_EQ(stackFileNames(100001 + index), QStringList({name})) << name.toStdString();
        EXPECT_EQ(dropbar().dropBarGridActions().at(index + 1)->icon(),
                  FakeThumbnailMaker::thumbnailFor({desktopFile(name)}))
            << name.toStdString();
    }
}

TEST_F(DropbarAddTest, FilesAddedTogetherMakeOneStackNamedByTheirCount)
{
    ASSERT_TRUE(addAndWait({url(desktopFile("first.pdf")), url(desktopFile("second.pdf"))}));

    // The count includes the Drop Bar item, so one stack makes two.
    ASSERT_EQ(dropbar().numDropbars(), 2);
    const GridActionPtr gridAction = dropbar().dropBarGridActions().at(1);
    // The shown name comes from the number of files, while the stored title stays that of the
    // first file.
    EXPECT_EQ(gridAction->name(), "2 Items");
    EXPECT_EQ(gridAction->type(), GridAction::kDropBarFilesType);
    EXPECT_EQ(stack(100001).value(kTitle).toString(), "first.pdf");
    EXPECT_EQ(stackFileNames(100001), QStringList({"first.pdf", "second.pdf"}));
    // The test's thumbnail depends on how many files there are and not on their names, so any two
    // strings give the expected picture.
    EXPECT_EQ(gridAction->icon(), FakeThumbnailMaker::thumbnailFor({"1", "2"}));
    // The picture may reach the disk after the add has ended, so its file is waited for.
    EXPECT_TRUE(waitFor([&] { return QFileInfo::exists(thumbnailPath(100001)); }));
}

TEST_F(DropbarAddTest, AddingToAStackKeepsItsPlaceLockAndName)
{
    ASSERT_TRUE(addAndWait({url(desktopFile("one.txt")), url(desktopFile("two.txt"))}));
    ASSERT_TRUE(addAndWait({url(desktopFile("front.txt"))}));
    // The pair was added first and "front.txt" then pushed it to second place, hence 100002.
    dropbar().setDropbarLockingWithaId(100002, true);
    dropbar().setDropbarNameWithaId(100002, QString("Pair"));

    ASSERT_TRUE(addAndWait(
        DropbarAddRequest {.urls = {url(desktopFile("three.txt"))}, .title = "three.txt", .dropBarId = 100002}));

    EXPECT_EQ(stackFileNames(100002), QStringList({"one.txt", "two.txt", "three.txt"}));
    // The request's title replaces the stored one, but the name the user gave still wins in the
    // grid.
    EXPECT_EQ(stack(100002).value(kTitle).toString(), "three.txt");
    EXPECT_TRUE(dropbar().isDropbarLockedWithaId(100002));
    EXPECT_EQ(dropbar().dropBarGridActions().at(2)->name(), "Pair");
    EXPECT_EQ(dropbar().dropBarGridActions().at(2)->icon(), FakeThumbnailMaker::thumbnailFor({"1", "2", "3"}));
}

TEST_F(DropbarAddTest, AThumbnailFinishingAfterAnEarlierStackWasRemovedLandsOnItsOwnStack)
{
    ASSERT_TRUE(addAndWait({url(desktopFile("target.txt"))}));
    ASSERT_TRUE(addAndWait({url(desktopFile("earlier.txt"))}));
    // Noted while the stack is second, to recognise it after the removal has moved it to the
    // front.
    const QString targetUuid = DropbarStacks::uuid(stack(100002));
    thumbnails().setHolding(true);
    bool ended = false;
    ASSERT_TRUE(dropbar().addItemsToDropbar({.urls = {url(desktopFile("more.txt"))},
                                             .title = "more.txt",
                                             .dropBarId = 100002,
                                             .completion = [&ended](bool) {
                                                 ended = true;
                                             }}));
    ASSERT_TRUE(waitFor([&] { return thumbnails().held().size() == 1; }));

    // Removing the front stack while the add is waiting turns 100002 into 100001. An add that went
    // by its old id would now miss its target.
    dropbar().removeItems(100001, true);
    dropbar().prepareDropbar(false);
    thumbnails().finish(0);
    ASSERT_TRUE(waitFor([&] { return ended; }));

    ASSERT_EQ(dropbar().numDropbars(), 2);
    EXPECT_EQ(DropbarStacks::uuid(stack(100001)), targetUuid);
    EXPECT_EQ(stackFileNames(100001), QStringList({"target.txt", "more.txt"}));
    EXPECT_EQ(dropbar().dropBarGridActions().at(1)->icon(), FakeThumbnailMaker::thumbnailFor({"1", "2"}));
    // After a restart the icon has to come from what was stored. Size and one pixel are compared
    // because an image read back from a file can have another pixel format, which QImage's
    // comparison counts as a difference.
    restart();
    const QImage stored = dropbar().dropBarGridActions().at(1)->icon();
    EXPECT_EQ(stored.size(), QSize(2, 1));
    EXPECT_EQ(stored.pixel(1, 0), FakeThumbnailMaker::thumbnailFor({"1", "2"}).pixel(1, 0));
}

TEST_F(DropbarAddTest, AddingToAStackRemovedMeanwhileMakesANewStackOfTheNewFiles)
{
    ASSERT_TRUE(addAndWait({url(desktopFile("gone.txt"))}));
    thumbnails().setHolding(true);
    bool ended = false;
    dropbar().addItemsToDropbar(
        {.urls = {url(desktopFile("new.txt"))}, .title = "new.txt", .dropBarId = 100001, .completion = [&](bool) {
             ended = true;
         }});
    ASSERT_TRUE(waitFor([&] { return thumbnails().held().size() == 1; }));
    // The target disappears while its add is waiting. The new file must still be stored, in a
    // stack of its own and without the removed stack's file.
    dropbar().removeItems(100001, true);
    thumbnails().finish(0);
    ASSERT_TRUE(waitFor([&] { return ended; }));

    EXPECT_EQ(stackTitles(), QStringList({"new.txt"}));
    EXPECT_EQ(stackFileNames(100001), QStringList({"new.txt"}));
}

TEST_F(DropbarAddTest, AMovedStackLeavesItsPlaceAndAnAddWhoseSourceIsGoneStillEnds)
{
    ASSERT_TRUE(addAndWait({url(desktopFile("target.txt"))}));
    ASSERT_TRUE(addAndWait({url(desktopFile("moved.txt"))}));
    dropbar().setDropbarLockingWithaId(100001, true);
    dropbar().setDropbarNameWithaId(100001, QString("Moving"));
    const QString moved = m_home.home() + "/Desktop/moved.txt";

    // Marks the add as a drag of the front stack within the Drop Bar. The old stack must go when
    // the new one is stored, so two stacks remain, and its lock and name must pass to the new one.
    dropbar().dragState().fromWithinQuillbin = true;
    dropbar().dragState().lastDropbarIdDraggedFrom = 100001;
    ASSERT_TRUE(addAndWait(DropbarAddRequest {.urls = {url(moved)}, .title = "moved.txt", .endsDrag = true}));
    EXPECT_EQ(stackTitles(), QStringList({"moved.txt", "target.txt"}));
    EXPECT_TRUE(dropbar().isDropbarLockedWithaId(100001));
    EXPECT_EQ(dropbar().dropBarGridActions().at(1)->name(), "Moving");
    EXPECT_TRUE(QFileInfo::exists(moved));

    thumbnails().setHolding(true);
    bool firstEnded = false;
    bool secondEnded = false;
    dropbar().dragState().lastDropbarIdDraggedFrom = 100001;
    // This time the front stack is dropped onto the second, and another add is queued behind it to
    // show that the queue goes on.
    dropbar().addItemsToDropbar(
        {.urls = {url(moved)}, .title = "moved.txt", .dropBarId = 100002, .endsDrag = true, .completion = [&](bool) {
             firstEnded = true;
         }});
    dropbar().addURLs({url(desktopFile("later.txt"))}, [&](bool) { secondEnded = true; });
    ASSERT_TRUE(waitFor([&] { return thumbnails().held().size() == 1; }));
    dropbar().removeItems(100001, false);
    // Holding ends before the first add is answered, otherwise the thumbnail for "later.txt" would
    // be held as well and the second add would not finish.
    thumbnails().setHolding(false);
    thumbnails().finish(0);

    ASSERT_TRUE(waitFor([&] { return firstEnded && secondEnded; }));
    // The target stack took the title of the dropped file and is second again, because "later.txt"
    // went in front of it.
    EXPECT_EQ(stackTitles(), QStringList({"later.txt", "moved.txt"}));
    EXPECT_EQ(stackFileNames(100002), QStringList({"target.txt", "moved.txt"}));
}

TEST_F(DropbarAddTest, ADraggedTextStackMovesWithItsSavedText)
{
    ASSERT_TRUE(addAndWait(DropbarAddRequest {.texts = {"first note"}}));
    ASSERT_TRUE(addAndWait({url(desktopFile("front.txt"))}));
    // Kept from before the move, so the comparison covers the path of the saved copy as well as
    // the text.
    const QVariantList items = stack(100002).value(kItems).toList();

    dropbar().dragState().fromWithinQuillbin = true;
    dropbar().dragState().lastDropbarIdDraggedFrom = 100002;
    dropbar().dragState().inProgress = true;
    ASSERT_TRUE(addAndWait(DropbarAddRequest {.texts = {"first note"}, .endsDrag = true}));

    EXPECT_EQ(stackTitles(), QStringList({"", "front.txt"}));
    EXPECT_EQ(stack(100001).value(kItems).toList(), items);
    // Saving the text again would have left a second file beside the first.
    EXPECT_EQ(QDir(DirectoryLocations::savedTextDirectory()).entryList(QDir::Files).size(), 1);
}

TEST_F(DropbarAddTest, AnAddThatCannotBeMadeEndsAndTheNextOneRuns)
{
    const QString missing = m_home.home() + "/Desktop/never-there.txt";
    QStringList ended;
    // Builds a completion that notes its label and whether the add was stored, so one list shows
    // both the order and the outcome.
    const auto record = [&ended](const QString& label) {
        return [&ended, label](bool stored) {
            ended.append(label + (stored ? " stored" : " not stored"));
        };
    };
    dropbar().addURLs({url(missing)}, record("missing"));
    dropbar().addURLs({}, record("empty"));
    dropbar().addURLs({QUrl("https://example.org/file.txt")}, record("remote"));
    dropbar().addURLs({url(desktopFile("real.txt"))}, record("real"));

    ASSERT_TRUE(waitFor([&] { return ended.size() == 4; }));
    // Each add that cannot be made still calls its completion, in its turn and with false. Without
    // that the queue would stop before "real.txt".
    EXPECT_EQ(ended, QStringList({"missing not stored", "empty not stored", "remote not stored", "real stored"}));
    EXPECT_EQ(stackTitles(), QStringList({"real.txt"}));
    EXPECT_FALSE(dropbar().addQueue().isAdding());
}

TEST_F(DropbarAddTest, ADropOnAStackThatIsGoneIsRefused)
{
    bool ended = false;
    EXPECT_FALSE(
        dropbar().addItemsToDropbar({.urls = {url(desktopFile("x.txt"))}, .dropBarId = 100004, .completion = [&](bool) {
                                         ended = true;
                                     }}));
    // The completion has run by the time the call returns, as nothing was waited for.
    EXPECT_TRUE(ended);
    EXPECT_EQ(thumbnails().requestCount(), 0);
}

TEST_F(DropbarAddTest, TheTextOnTheClipboardBecomesATextStackWithItsSavedCopy)
{
    QGuiApplication::clipboard()->setText("Hello.World foo");
    dropbar().addTextToDropbarFromClipboard();
    // This call takes no completion, so the end of the add is seen by the queue falling idle.
    ASSERT_TRUE(waitFor([&] { return !dropbar().addQueue().isAdding(); }));
    dropbar().addTextToDropbarFromClipboard();
    ASSERT_TRUE(waitFor([&] { return !dropbar().addQueue().isAdding(); }));

    const QString folder = DirectoryLocations::savedTextDirectory();
    ASSERT_EQ(dropbar().numDropbars(), 3);
    const QVariantMap older = stack(100002).value(kItems).toList().first().toMap();
    const QVariantMap newer = stack(100001).value(kItems).toList().first().toMap();
    // The dot is dropped from the file name, and the second copy of the same text gets "-1"
    // instead of overwriting the first. The text itself keeps its dot.
    EXPECT_EQ(older.value(kPath).toString(), folder + "/HelloWorld foo.txt");
    EXPECT_EQ(newer.value(kPath).toString(), folder + "/HelloWorld foo-1.txt");
    EXPECT_EQ(newer.value(kString).toString(), "Hello.World foo");
    QFile saved(folder + "/HelloWorld foo-1.txt");
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), "Hello.World foo");
    EXPECT_EQ(dropbar().dropBarGridActions().at(1)->type(), GridAction::kDropBarTextType);
    EXPECT_EQ(thumbnails().requestCount(), 0);
}

// The saved copy's name for each kind of text.
TEST_F(DropbarAddTest, SavedTextNames)
{
    const QDateTime now(QDate(2024, 3, 5), QTime(14, 7, 9));
    // Dots, separators and other reserved characters are removed, outer blanks are trimmed and the
    // name is cut at 50 characters. If nothing is left, as with "...", the time is used, month
    // first and on a 12-hour clock, so 14:07:09 becomes 02-07-09 PM.
    const struct
    {
        QString text;
        QString baseName;
    } cases[] = {
        {"Hello.World foo", "HelloWorld foo"},
        {"  a/b\\c?d%e*f|g\"h<i>j  ", "abcdefghij"},
        {"   \n\t ", "Text Saved at 03-05-2024 02-07-09 PM"},
        {"...", "Text Saved at 03-05-2024 02-07-09 PM"},
        {QString(60, 'x'), QString(50, 'x')},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(DropbarSavedText::baseNameForString(entry.text, now), entry.baseName) << entry.text.toStdString();

    const QString folder = DirectoryLocations::savedTextDirectory();
    // Both texts reduce to "escape", so neither leaves the folder and the second one is numbered.
    EXPECT_EQ(DropbarSavedText::createTextFileForString("../escape"), folder + "/escape.txt");
    EXPECT_EQ(DropbarSavedText::createTextFileForString("/escape"), folder + "/escape-1.txt");
    EXPECT_TRUE(QFileInfo(DropbarSavedText::createTextFileForString(" ")).fileName().startsWith("Text Saved at "));
}

// The permission bits of the path, without the file type, so a plain file with mode 0100600 gives
// 0600. lstat() looks at a link itself and not at its target. A path that cannot be read gives -1,
// which matches no expected mode.
int modeOf(const QString& path)
{
    struct stat status = {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
}

// The saved copy of a text and a pasted picture are the user's alone, like the folders that hold them.
TEST_F(DropbarAddTest, SavedTextsAndPastedPicturesAreTheUsersAlone)
{
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    const struct
    {
        const char* kind;
        QString path;
    } written[] = {
        {"saved text", DropbarSavedText::createTextFileForString("a secret note")},
        {"pasted picture", DropbarPromisedFiles::saveImageInNewContainer(picture)},
    };
    for (const auto& entry : written) {
        SCOPED_TRACE(entry.kind);
        // An empty path has to stop the test here, because the walk up the folders below would not
        // arrive at the application support folder and would not end.
        ASSERT_FALSE(entry.path.isEmpty());
        EXPECT_EQ(modeOf(entry.path), 0600);
        // Checks each folder from the file's own upwards and stops before the application support
        // folder, which is not checked itself.
        for (QString folder = QFileInfo(entry.path).path(); folder != DirectoryLocations::applicationSupportDirectory();
             folder = QFileInfo(folder).path()) {
            EXPECT_EQ(modeOf(folder), 0700) << folder.toStdString();
        }
    }
}

TEST_F(DropbarAddTest, ATextWhoseCopyCannotBeWrittenIsAddedWithoutAPath)
{
    QDir().mkpath(DirectoryLocations::applicationSupportDirectory());
    // A plain file where the folder should be keeps the folder from being made, so saving the copy
    // fails. The parent folder is created first because the blocker cannot be opened without it.
    QFile blocker(DirectoryLocations::savedTextDirectory());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    ASSERT_TRUE(addAndWait(DropbarAddRequest {.texts = {"still parked"}}));

    const QVariantMap item = stack(100001).value(kItems).toList().first().toMap();
    EXPECT_EQ(item.value(kString).toString(), "still parked");
    EXPECT_EQ(item.value(kPath).toString(), "");
}

// Gives each test its own session bus with a notification server on it, and puts a controller
// connected to that bus in place of the shared one. The server is made before the controller and
// taken down after it, so the controller has a server for its whole life.
class DropbarNotificationTest : public DropbarAddTest
{
protected:
    DropbarNotificationTest()
    {
        server = std::make_unique<FakeNotificationServer>(bus.connect("notification-server"));
        notificationController.emplace(NotificationController::replaceShared(
            std::make_unique<NotificationController>(bus.connect("application"))));
        // Registers a fallback value, which is used as long as nothing is stored under the key.
        UserDefaults::standardUserDefaults().registerDefaults({{"NotificationsEnabled", true}});
    }
    ~DropbarNotificationTest() override
    {
        notificationController.reset();
        server.reset();
    }

    // Declared before the server and the controller, so it is destroyed after both of them.
    PrivateSessionBus bus;
    std::unique_ptr<FakeNotificationServer> server;
    std::optional<NotificationController::Replacement> notificationController;
};

TEST_F(DropbarNotificationTest, FilesFromOutsideTheGridAreAnnouncedAndTextsAreNot)
{
    ASSERT_TRUE(server->isRegistered());
    dropbar().addFilePaths({desktopFile("report.pdf"), desktopFile("appendix.pdf")});
    ASSERT_TRUE(waitFor([&] { return server->calls().size() == 1; }));
    EXPECT_EQ(server->calls().front().summary, "Item Added to Drop Bar");
    // Two files added in one call make one notification, which names only the first.
    EXPECT_EQ(server->calls().front().body, "report.pdf has been added to Drop Bar");
    EXPECT_FALSE(server->calls().front().image.isNull());

    ASSERT_TRUE(addAndWait(DropbarAddRequest {.texts = {"quiet"}}));
    ASSERT_TRUE(addAndWait(DropbarAddRequest {.urls = {url(desktopFile("dropped.txt"))}, .title = "dropped.txt"}));
    ASSERT_TRUE(addAndWait({url(desktopFile("queued.txt"))}));
    // The last add is announced and serves as a marker. Once it has arrived, a total of two calls
    // shows that the text and "dropped.txt" before it were added silently.
    ASSERT_TRUE(waitFor([&] { return server->calls().back().body == "queued.txt has been added to Drop Bar"; }));
    EXPECT_EQ(server->calls().size(), 2u);
}

} // namespace
