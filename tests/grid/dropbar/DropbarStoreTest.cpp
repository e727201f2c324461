/*
 * Checks how stack dictionaries in the user defaults become grid actions, how changes of lock,
 * name and number are stored, and which files on disk go with a removed stack. Stacks are
 * addressed by ids that follow their position, 100001 being the front one, and a newly added stack
 * goes to the front, so tests that add several find the last at 100001. After a removal the ids
 * are renumbered by prepareDropbar, which reads the list from the settings again. Tests about
 * lasting values use restart() instead.
 */
#include "DropbarTestEnvironment.h"
#include "engine/bookmarks/URLBookmarks.h"
#include "grid/dropbar/DropbarKeys.h"
#include "grid/dropbar/DropbarStacks.h"
#include "platform/os/DirectoryLocations.h"
#include "platform/os/UserDefaults.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace DropbarKeys;

namespace {

class DropbarStoreTest : public DropbarTest
{
protected:
    QVariantMap fileItem(const QString& path) const
    {
        return DropbarStacks::fileItem(URLBookmarks::getBookmarkData(QUrl::fromLocalFile(path)));
    }
    // Writes the list directly instead of adding through the controller, which lets tests store
    // malformed stacks too. The reload makes the controller take up the new list.
    void store(const QVariantList& stacks)
    {
        ASSERT_TRUE(UserDefaults::standardUserDefaults().setValue(kDropBars, stacks));
        dropbar().prepareDropbar(false);
    }
};

// What the grid shows for a stored stack.
struct GridActionCase
{
    const char* label;
    // The input; the fields after it are what the grid action is expected to show.
    QVariantMap stack;
    QString type;
    QString name;
    QStringList snippets;
};

// The first item decides the type: a text followed by a file makes a text stack with that one
// snippet. A stored name wins even when it is empty. Otherwise a single file shows the title,
// several show their count, as in "3 Items", and a stack without usable items falls back to the
// files type and its title.
TEST_F(DropbarStoreTest, MakesTheGridActionOfEachStackFromItsDictionary)
{
    const QString a = desktopFile("a.txt");
    const QString b = desktopFile("b.txt");
    const QString c = desktopFile("c.txt");
    // The empty path means no saved copy is made, which is enough for a test that looks only at
    // the snippets.
    const QVariantMap text = DropbarStacks::textItem("hello", "");
    const GridActionCase cases[] = {
        {"one file",
         {{kItems, QVariantList {fileItem(a)}}, {kTitle, "a.txt"}},
         GridAction::kDropBarFilesType,
         "a.txt",
         {}},
        {"two files",
         {{kItems, QVariantList {fileItem(a), fileItem(b)}}, {kTitle, "a.txt"}},
         GridAction::kDropBarFilesType,
         "2 Items",
         {}},
        {"three files",
         {{kItems, QVariantList {fileItem(a), fileItem(b), fileItem(c)}}, {kTitle, "a.txt"}},
         GridAction::kDropBarFilesType,
         "3 Items",
         {}},
        {"named",
         {{kItems, QVariantList {fileItem(a), fileItem(b)}}, {kTitle, "a.txt"}, {kName, "Taxes"}},
         GridAction::kDropBarFilesType,
         "Taxes",
         {}},
        {"empty name",
         {{kItems, QVariantList {fileItem(a), fileItem(b)}}, {kTitle, "a.txt"}, {kName, ""}},
         GridAction::kDropBarFilesType,
         "",
         {}},
        {"texts",
         {{kItems, QVariantList {text, DropbarStacks::textItem("world", "")}}, {kTitle, ""}},
         GridAction::kDropBarTextType,
         "",
         {"hello", "world"}},
        {"text first",
         {{kItems, QVariantList {text, fileItem(a)}}, {kTitle, ""}},
         GridAction::kDropBarTextType,
         "",
         {"hello"}},
        {"no items", {{kItems, QVariantList {}}, {kTitle, "x"}}, GridAction::kDropBarFilesType, "x", {}},
        {"items not a list", {{kItems, "junk"}, {kTitle, "y"}}, GridAction::kDropBarFilesType, "y", {}},
    };
    // All cases are stored in one list, so the case at index 0 becomes the stack at position 1,
    // and so on.
    QVariantList stacks;
    for (const GridActionCase& entry : cases)
        stacks.append(entry.stack);
    store(stacks);

    // One more than the cases, for the bar's own item in front of the stacks.
    ASSERT_EQ(dropbar().numDropbars(), std::size(cases) + 1);
    const GridActionPtr item = dropbar().dropBarGridActions().first();
    EXPECT_EQ(item->aId(), GridAction::kDropBarId);
    EXPECT_EQ(item->name(), "Drop Bar");
    EXPECT_EQ(item->servicesKey(), "⌘D");
    EXPECT_EQ(item->bundledIcon(), "dropbar");
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const GridActionCase& entry = cases[index];
        const GridActionPtr gridAction = dropbar().dropBarGridActions().at(qsizetype(index) + 1);
        EXPECT_EQ(gridAction->aId(), GridAction::kDropBarId + qint64(index) + 1) << entry.label;
        EXPECT_EQ(gridAction->category(), GridAction::kSpecialItemsCategory) << entry.label;
        EXPECT_EQ(gridAction->type(), entry.type) << entry.label;
        EXPECT_EQ(gridAction->name(), entry.name) << entry.label;
        EXPECT_EQ(gridAction->extraVariables().value(kSnippets).toStringList(), entry.snippets) << entry.label;
    }
}

// The bar's own item has an id but is no stack: it has no index and counts as unlocked. An id past
// the end, here 100001, gives zero items instead of failing.
TEST_F(DropbarStoreTest, WithNoStacksOnlyTheDropBarItemIsThere)
{
    EXPECT_EQ(dropbar().numDropbars(), 1);
    EXPECT_EQ(dropbar().lastDropbarGridActionId(), GridAction::kDropBarId);
    EXPECT_EQ(dropbar().dropBarIndexWithGridActionId(GridAction::kDropBarId), DropbarController::kNotFound);
    EXPECT_FALSE(dropbar().isDropbarLockedWithaId(GridAction::kDropBarId));
    EXPECT_EQ(dropbar().numItemsAtDropbarWithaId(100001), 0);
}

TEST_F(DropbarStoreTest, LockAndNameSurviveARestart)
{
    ASSERT_TRUE(addAndWait({url(desktopFile("first.txt"))}));
    ASSERT_TRUE(addAndWait({url(desktopFile("second.txt"))}));
    // This is second.txt, the last added; first.txt has moved back to 100002.
    const QString frontUuid = DropbarStacks::uuid(stack(100001));
    dropbar().setDropbarLockingWithaId(100001, true);
    dropbar().setDropbarNameWithaId(100002, QString("Keep"));
    // An empty string is a name of its own and is shown as such, whereas std::nullopt further down
    // takes the name away.
    dropbar().setDropbarNameWithaId(100001, QString(""));

    restart();

    EXPECT_TRUE(dropbar().isDropbarLockedWithaId(100001));
    EXPECT_FALSE(dropbar().isDropbarLockedWithaId(100002));
    EXPECT_EQ(DropbarStacks::uuid(stack(100001)), frontUuid);
    EXPECT_EQ(dropbar().dropBarGridActions().at(1)->name(), "");
    EXPECT_EQ(dropbar().dropBarGridActions().at(2)->name(), "Keep");
    EXPECT_TRUE(dropbar().hasRenamedStacks());

    dropbar().setDropbarLockingWithaId(100001, false);
    dropbar().setDropbarNameWithaId(100002, std::nullopt);
    // Clears the empty name still set on the front stack, without which hasRenamedStacks would
    // stay true.
    dropbar().resetAllStackNames();
    restart();
    EXPECT_FALSE(dropbar().isDropbarLockedWithaId(100001));
    EXPECT_FALSE(dropbar().hasRenamedStacks());
    // With the name gone, the stack shows its title again.
    EXPECT_EQ(dropbar().dropBarGridActions().at(2)->name(), "first.txt");
}

TEST_F(DropbarStoreTest, AnIdOfNoStackChangesNothing)
{
    ASSERT_TRUE(addAndWait({url(desktopFile("only.txt"))}));
    const QVariantList before = storedStacks();
    // In turn: the bar's own item, the id just past the single stack, zero, and a negative number.
    for (const qint64 id : {qint64(GridAction::kDropBarId), qint64(100002), qint64(0), qint64(-5)}) {
        dropbar().setDropbarLockingWithaId(id, true);
        dropbar().setDropbarNameWithaId(id, QString("x"));
        dropbar().removeItems(id, true);
        EXPECT_FALSE(dropbar().isDropbarLockedWithaId(id));
        EXPECT_FALSE(dropbar().isDropbarRenamedWithaId(id));
    }
    // Comparing the whole list catches a change to any stored field, not only to lock, name or
    // count.
    EXPECT_EQ(storedStacks(), before);
}

TEST_F(DropbarStoreTest, RemovingAStackRenumbersTheOnesBehindIt)
{
    // Added in reverse, so the list reads one, two, three from the front.
    for (const char* name : {"three.txt", "two.txt", "one.txt"})
        ASSERT_TRUE(addAndWait({url(desktopFile(name))}));
    const QString thirdUuid = DropbarStacks::uuid(stack(100003));
    ASSERT_EQ(dropbar().lastDropbarGridActionId(), 100003);

    dropbar().removeItems(100002, true);
    EXPECT_EQ(stackTitles(), QStringList({"one.txt", "three.txt"}));
    // The reload gives out the new ids: the stack that was 100003 is now 100002, recognised by its
    // uuid.
    dropbar().prepareDropbar(false);

    EXPECT_EQ(DropbarStacks::uuid(stack(100002)), thirdUuid);
    EXPECT_EQ(dropbar().lastDropbarGridActionId(), 100002);
    // Temporary files were to be removed too, but a file on the user's desktop does not count as
    // one.
    EXPECT_TRUE(QFileInfo::exists(m_home.home() + "/Desktop/two.txt"));
}

// Which files go with a removed stack: only those the application made for it.
struct RemovalCase
{
    const char* label;
    bool removeTempFiles;
    // The expected outcome: whether the promised file's folder and the saved text are gone after
    // the removal.
    bool temporaryFilesGo;
};

class DropbarRemovalTest : public DropbarStoreTest, public ::testing::WithParamInterface<RemovalCase>
{
};

// The last added is in front: the text is 100001, the desktop file 100002 and the promised file
// 100003. Removing from the back keeps the ids of the remaining stacks right without a reload.
TEST_P(DropbarRemovalTest, RemovesOnlyTheApplicationsOwnFiles)
{
    const QString promised = promisedFile("shot.png");
    const QString desktop = desktopFile("notes.txt");
    ASSERT_TRUE(addAndWait({url(promised)}));
    ASSERT_TRUE(addAndWait({url(desktop)}));
    ASSERT_TRUE(addAndWait(DropbarAddRequest {.texts = {"Hello.World foo"}}));
    const QString savedText = stack(100001).value(kItems).toList().first().toMap().value(kPath).toString();
    ASSERT_TRUE(QFileInfo::exists(savedText));
    const QString thumbnail
        = DropbarThumbnails::thumbnailsDirectory() + "/" + DropbarStacks::uuid(stack(100003)) + ".png";
    // The thumbnail must be there before the removal, or its absence later would prove nothing.
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(thumbnail); }));

    dropbar().removeItems(100003, GetParam().removeTempFiles); // the promised file
    // The folder around the promised file goes as a whole, while the directory that holds such
    // folders stays.
    EXPECT_EQ(QFileInfo::exists(QFileInfo(promised).path()), !GetParam().temporaryFilesGo);
    EXPECT_TRUE(QFileInfo(DirectoryLocations::filePromiseDirectory()).isDir());
    // Expected in both cases: the thumbnail goes with its stack whatever the flag says.
    EXPECT_TRUE(waitFor([&] { return !QFileInfo::exists(thumbnail); }));

    dropbar().removeItems(100002, GetParam().removeTempFiles); // the desktop file
    EXPECT_TRUE(QFileInfo::exists(desktop));

    dropbar().removeItems(100001, GetParam().removeTempFiles); // the text
    EXPECT_EQ(QFileInfo::exists(savedText), !GetParam().temporaryFilesGo);
    EXPECT_TRUE(storedStacks().isEmpty());
}

// The labels contain spaces, which test names may not, so the suffix is derived from the flag.
INSTANTIATE_TEST_SUITE_P(Removal,
                         DropbarRemovalTest,
                         ::testing::Values(RemovalCase {"with temporary files", true, true},
                                           RemovalCase {"without", false, false}),
                         [](const auto& info) {
                             return std::string(info.param.removeTempFiles ? "WithFiles" : "Without");
                         });

TEST_F(DropbarStoreTest, APromisedFolderStaysWhileAnotherStackUsesIt)
{
    const QString first = promisedFile("one.png");
    // Placed in the same folder as the first file, so two stacks depend on one folder.
    const QString second = QFileInfo(first).path() + "/two.png";
    QFile(first).copy(second);
    ASSERT_TRUE(addAndWait({url(first)}));
    ASSERT_TRUE(addAndWait({url(second)}));

    // This is the stack of two.png. Its file survives because the other stack still refers to the
    // folder they share.
    dropbar().removeItems(100001, true);
    EXPECT_TRUE(QFileInfo::exists(second));
    // No reload has happened in between, so the remaining stack still answers to 100002. It was
    // the last user of the folder, which can go now.
    dropbar().removeItems(100002, true);
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(first).path()));
}

// A stack's files go only once the settings file no longer lists it: were the process to end after a
// failed write, the stack read back at the next start must still find them.
TEST_F(DropbarStoreTest, FilesStayWhenTheSettingsFileCannotBeWritten)
{
    const QString promised = promisedFile("kept.png");
    ASSERT_TRUE(addAndWait({url(promised)}));
    ASSERT_TRUE(addAndWait(DropbarAddRequest {.texts = {"kept text"}}));
    const QString savedText = stack(100001).value(kItems).toList().first().toMap().value(kPath).toString();
    // Both stacks must be in the settings file before writing is blocked, since the test later
    // expects to find them there.
    ASSERT_TRUE(UserDefaults::standardUserDefaults().synchronize());
    // A folder where the previous settings file is kept makes every write fail.
    const QString blocker = UserDefaults::standardFilePath() + ".bak";
    // A backup file left at this path would keep mkpath from creating the folder. The subfolder
    // makes sure that the folder is not empty.
    QFile::remove(blocker);
    ASSERT_TRUE(QDir().mkpath(blocker + "/blocking"));

    dropbar().removeItems(100002, true);
    dropbar().removeDropbars();

    // The bar itself is empty although the write failed; only the files on disk and the settings
    // file still hold the stacks.
    EXPECT_EQ(dropbar().numDropbars(), 1);
    EXPECT_TRUE(QFileInfo::exists(promised));
    EXPECT_TRUE(QFileInfo::exists(savedText));
    // A separate UserDefaults reads the file itself, where the shared one could answer with the
    // values it holds in memory.
    EXPECT_EQ(UserDefaults(UserDefaults::standardFilePath()).arrayForKey(kDropBars).size(), 2);
    // Taken away again so that later writes of the settings can succeed.
    ASSERT_TRUE(QDir(blocker).removeRecursively());
}

TEST_F(DropbarStoreTest, ClearingRemovesEveryStackAndItsTemporaryFiles)
{
    const QString promised = promisedFile("drop.png");
    const QString desktop = desktopFile("keep.txt");
    ASSERT_TRUE(addAndWait({url(promised)}));
    ASSERT_TRUE(addAndWait({url(desktop)}));
    ASSERT_TRUE(addAndWait(DropbarAddRequest {.texts = {"clip"}}));

    dropbar().removeDropbars();

    EXPECT_EQ(dropbar().numDropbars(), 1);
    EXPECT_TRUE(storedStacks().isEmpty());
    // Clearing stores an empty list and does not remove the key.
    EXPECT_TRUE(UserDefaults::standardUserDefaults().hasStoredValue(kDropBars));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(promised).path()));
    EXPECT_TRUE(QFileInfo::exists(desktop));
    EXPECT_TRUE(QDir(DirectoryLocations::savedTextDirectory()).isEmpty());
}

TEST_F(DropbarStoreTest, AMissingFileMarksItsStackAtTheNextLoad)
{
    const QString kept = desktopFile("kept.txt");
    const QString lost = desktopFile("lost.txt");
    ASSERT_TRUE(addAndWait({url(kept)}));
    // One missing file out of two is enough to mark the stack. In the final order the text is at
    // 1, this stack at 2 and the one with only the kept file at 3.
    ASSERT_TRUE(addAndWait({url(kept), url(lost)}));
    ASSERT_TRUE(addAndWait(DropbarAddRequest {.texts = {"text"}}));
    ASSERT_TRUE(QFile::remove(lost));

    dropbar().prepareDropbar(false);
    EXPECT_FALSE(dropbar().dropBarGridActions().at(1)->showQuestionMark());
    EXPECT_TRUE(dropbar().dropBarGridActions().at(2)->showQuestionMark());
    EXPECT_FALSE(dropbar().dropBarGridActions().at(3)->showQuestionMark());

    // The file is back, but updateDropbarMissingSources leaves the mark in place; it takes a
    // reload to clear it.
    desktopFile("lost.txt");
    dropbar().updateDropbarMissingSources();
    EXPECT_TRUE(dropbar().dropBarGridActions().at(2)->showQuestionMark());
    dropbar().prepareDropbar(false);
    EXPECT_FALSE(dropbar().dropBarGridActions().at(2)->showQuestionMark());
}

// Covers a stack with no uuid, two with the same one, one whose uuid is not in the proper form,
// and an entry that is no stack at all.
TEST_F(DropbarStoreTest, StacksWithoutAUsableUuidGetOneThatLasts)
{
    const QVariantMap base {{kItems, QVariantList {}}, {kTitle, "t"}};
    QVariantMap twin = base;
    twin.insert(kUuid, "0AC8B6A4-36C1-4B3E-9A55-0C1D2E3F4A5B");
    // The uuid becomes part of the thumbnail's file name, so text with path separators must not be
    // kept as one.
    QVariantMap traversal = base;
    traversal.insert(kUuid, "../../escape");
    store({base, twin, twin, traversal, QVariant("not a stack")});

    // Five entries are stored, but the string is dropped, which leaves four stacks and the bar's
    // own item.
    ASSERT_EQ(dropbar().numDropbars(), 5);
    QSet<QString> uuids;
    for (qint64 id = 100001; id <= 100004; ++id) {
        const QString uuid = DropbarStacks::uuid(stack(id));
        EXPECT_TRUE(DropbarStacks::isValidUuid(uuid)) << uuid.toStdString();
        uuids.insert(uuid);
    }
    // Four different values show that the twins were told apart: the first keeps the shared uuid
    // and the second is given a new one.
    EXPECT_EQ(uuids.size(), 4);
    EXPECT_EQ(DropbarStacks::uuid(stack(100002)), "0AC8B6A4-36C1-4B3E-9A55-0C1D2E3F4A5B");
    const QString given = DropbarStacks::uuid(stack(100001));
    restart();
    // The uuid handed out at the first load was stored, not drawn again at each start; otherwise
    // the stack would lose track of its thumbnail.
    EXPECT_EQ(DropbarStacks::uuid(stack(100001)), given);
}

} // namespace
