/*
 * Runs real drops and pastes through the Drop Bar controller and checks the stacks, files and
 * folders they leave behind. A test fills a QMimeData, hands it to the controller with the id of
 * its target, and waits, since an accepted drop may finish adding later. Stacks are then read back
 * by place: 100001 is the front stack, 100002 the one behind it, so an id names another stack once
 * the order changes. Two tables drive the drops that make a new stack and the drops that are
 * refused. The remaining tests cover drops on a stack, drags from within the grid, the file
 * transfer portal and the clipboard.
 */
#include "DropbarTestEnvironment.h"
#include "FakeFileTransferPortal.h"
#include "engine/dispatch/DragPasteboard.h"
#include "grid/dropbar/DropbarAddQueue.h"
#include "grid/dropbar/DropbarKeys.h"
#include "grid/dropbar/DropbarStacks.h"
#include "platform/os/DirectoryLocations.h"
#include "platform/os/PortalFileTransfer.h"
#include "support/PrivateSessionBus.h"
#include "support/WaitFor.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <functional>
#include <optional>

using namespace DropbarKeys;

namespace {

// Encodes the same small image on each call, so a test can drop one result and compare the stored
// file with another.
QByteArray pngBytes()
{
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A file that cannot be opened reads as empty, so a comparison with expected words fails instead
// of passing by accident.
QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gives each test a temporary folder inside its own home root and puts TMPDIR back afterwards. The
// using declarations make protected helpers public, because the lambdas in the tables are not
// members of the class.
class DropbarDropTest : public DropbarTest
{
public:
    // For the tables of drops below.
    using DropbarTest::desktopFile;
    using DropbarTest::m_home;
    using DropbarTest::url;

    DropbarDropTest()
        : m_savedTmpDir(qgetenv("TMPDIR"))
    {
        // A temporary folder apart from the home folder, so that only what a test puts there counts
        // as another program's temporary files.
        QDir().mkpath(m_home.root() + "/tmp");
        // QDir::tempPath() reads TMPDIR on each call, so both the test and the code under test see
        // the new folder from here on.
        qputenv("TMPDIR", QFile::encodeName(m_home.root() + "/tmp"));
    }
    ~DropbarDropTest() override
    {
        // A null value means TMPDIR was not set at all, which differs from set but empty; setting
        // it to "" here would leave the next test with a variable that was not there before.
        if (m_savedTmpDir.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_savedTmpDir);
    }

    // Plays the other program that unpacks a file for its drag. The file is closed on return, so
    // its contents are on disk before the drop looks at it.
    QString temporaryFile(const QString& name)
    {
        QFile file(QDir::tempPath() + "/" + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("unpacked for a drag");
        return file.fileName();
    }

    // A drop of another program's drag.
    bool drop(const QMimeData& data, qint64 dropBarId = GridAction::kDropBarId)
    {
        return dropbar().addItemsFromDraggingSender(DragPasteboard::withMimeData(data), dropBarId);
    }

    // Waits until the drop's add, which may start later (files written, the portal's answer), has
    // ended with that many stacks.
    bool waitForStacks(qsizetype count)
    {
        // numDropbars() counts the Drop Bar item along with the stacks, so two stacks give 3. The
        // count alone is not enough: a move within the grid can leave it unchanged, and then only
        // isAdding() tells that work is still under way.
        return waitFor([&] { return !dropbar().addQueue().isAdding() && dropbar().numDropbars() == count + 1; });
    }

    // Lists only the files the stack can still resolve, in stack order, so a lost file shows up as
    // a shorter list.
    QStringList stackFiles(qint64 id) const
    {
        QStringList paths;
        for (const QUrl& file : DropbarStacks::resolvableFileUrls(stack(id)))
            paths.append(file.toLocalFile());
        return paths;
    }

    // Files of the application's own "Promised Files" folders, each in a new folder of its own.
    static bool liesInNewPromisedFilesFolder(const QString& path)
    {
        // The file's folder must lie directly in the promise directory: a file placed straight
        // into that directory, or one level deeper, does not pass.
        const QFileInfo folder(QFileInfo(path).path());
        return folder.path() == DirectoryLocations::filePromiseDirectory()
            && folder.fileName().startsWith("QbFilePromise-");
    }

private:
    // Read before the constructor changes the variable, so a row that sets TMPDIR once more is
    // undone by the destructor too.
    QByteArray m_savedTmpDir;
};

// One accepted drop and the stack it must make.
struct NewStackDrop
{
    const char* label;
    // Runs inside the test, not when the table is built, so the files it creates land in the home
    // folder of that test.
    std::function<void(DropbarDropTest&, QMimeData&)> fill;
    QString title;
    QString type;
    QString shownName;
    // Gets the front stack as it is stored, after the title, type and shown name have been
    // compared.
    std::function<void(DropbarDropTest&, const QVariantMap& stack)> check;
};

// Together the rows fix which kind of data wins when a drag offers several: local files before
// text, and image data before text. They also fix which files are copied into the application's
// folder and which are referenced in place.
const NewStackDrop kNewStackDrops[] = {
    {"LocalFiles",
     [](DropbarDropTest& test, QMimeData& data) {
         // The title comes from the first file, while the shown name counts the files: "first.txt"
         // against "2 Items".
         data.setUrls({DropbarDropTest::url(test.desktopFile("first.txt")),
                       DropbarDropTest::url(test.desktopFile("second.txt"))});
     },
     "first.txt", GridAction::kDropBarFilesType, "2 Items",
     [](DropbarDropTest& test, const QVariantMap&) {
         const QString desktop = test.m_home.home() + "/Desktop/";
         EXPECT_EQ(test.stackFiles(100001), QStringList({desktop + "first.txt", desktop + "second.txt"}));
     }},
    {"Text", [](DropbarDropTest&, QMimeData& data) { data.setText("parked words"); }, "", GridAction::kDropBarTextType,
     "",
     [](DropbarDropTest&, const QVariantMap& stack) {
         // The item carries the text itself and the path of a file with the same words; both have
         // to agree.
         const QVariantMap item = stack.value(kItems).toList().value(0).toMap();
         EXPECT_EQ(item.value(kString).toString(), "parked words");
         EXPECT_EQ(contentsOf(item.value(kPath).toString()), "parked words");
     }},
    {"WebAddressIsText", [](DropbarDropTest&, QMimeData& data) { data.setUrls({QUrl("https://example.org/page")}); },
     "", GridAction::kDropBarTextType, "",
     [](DropbarDropTest&, const QVariantMap& stack) {
         // A URL that is no local file cannot be parked as a file, so its address becomes a text
         // snippet.
         EXPECT_EQ(DropbarStacks::snippets(stack), QStringList({"https://example.org/page"}));
     }},
    {"FilesBeforeText",
     [](DropbarDropTest& test, QMimeData& data) {
         data.setUrls({DropbarDropTest::url(test.desktopFile("named.txt"))});
         data.setText("the file's name as text");
     },
     "named.txt", GridAction::kDropBarFilesType, "named.txt",
     [](DropbarDropTest& test, const QVariantMap&) {
         EXPECT_EQ(test.stackFiles(100001), QStringList({test.m_home.home() + "/Desktop/named.txt"}));
     }},
    {"ImageDataWithoutAFile",
     [](DropbarDropTest&, QMimeData& data) {
         // The caption must lose against the image, so the stack is one of files and is titled
         // after the file made for the data.
         data.setData("image/png", pngBytes());
         data.setText("an image's caption");
     },
     "Image.png", GridAction::kDropBarFilesType, "Image.png",
     [](DropbarDropTest& test, const QVariantMap&) {
         const QStringList files = test.stackFiles(100001);
         ASSERT_EQ(files.size(), 1);
         EXPECT_TRUE(DropbarDropTest::liesInNewPromisedFilesFolder(files.first())) << files.first().toStdString();
         EXPECT_EQ(QFileInfo(files.first()).fileName(), "Image.png");
         EXPECT_EQ(contentsOf(files.first()), pngBytes());
         // The folder the data was written to for the drop is gone with it.
         EXPECT_TRUE(waitFor([] { return QDir(QDir::tempPath()).isEmpty(); }));
     }},
    {"AnotherProgramsTemporaryFiles",
     [](DropbarDropTest& test, QMimeData& data) {
         data.setUrls({DropbarDropTest::url(test.temporaryFile("unpacked.txt"))});
     },
     "unpacked.txt", GridAction::kDropBarFilesType, "unpacked.txt",
     [](DropbarDropTest& test, const QVariantMap&) {
         const QStringList files = test.stackFiles(100001);
         ASSERT_EQ(files.size(), 1);
         EXPECT_TRUE(DropbarDropTest::liesInNewPromisedFilesFolder(files.first())) << files.first().toStdString();
         EXPECT_EQ(contentsOf(files.first()), "unpacked for a drag");
         // The program that put it there owns it: it is copied, never moved.
         EXPECT_EQ(contentsOf(QDir::tempPath() + "/unpacked.txt"), "unpacked for a drag");
     }},
    // A home folder inside the temporary folder holds the user's own files, which stay where they are.
    {"FilesOfAHomeInsideTheTemporaryFolder",
     [](DropbarDropTest& test, QMimeData& data) {
         // Widens the temporary folder to the whole home root, so the Desktop file now lies inside
         // it. Judging by the temporary path alone would copy the file away from the Desktop.
         qputenv("TMPDIR", QFile::encodeName(test.m_home.root()));
         data.setUrls({DropbarDropTest::url(test.desktopFile("kept.txt"))});
     },
     "kept.txt", GridAction::kDropBarFilesType, "kept.txt",
     [](DropbarDropTest& test, const QVariantMap&) {
         EXPECT_EQ(test.stackFiles(100001), QStringList({test.m_home.home() + "/Desktop/kept.txt"}));
         // isEmpty() also holds for a folder that was never created, so this passes whether or not
         // the promise directory exists.
         EXPECT_TRUE(QDir(DirectoryLocations::filePromiseDirectory()).isEmpty());
     }},
};

class DropbarNewStackDropTest : public DropbarDropTest, public ::testing::WithParamInterface<NewStackDrop>
{
};

// The stack added first shows that the new one goes in front of it. Acceptance and completion are
// checked apart: drop() returns true at once, and the stack is only read after the wait.
TEST_P(DropbarNewStackDropTest, ADropOnTheDropBarItemMakesANewFrontStack)
{
    const NewStackDrop& row = GetParam();
    ASSERT_TRUE(addAndWait({url(desktopFile("older.txt"))}));
    QMimeData data;
    row.fill(*this, data);

    ASSERT_TRUE(drop(data));
    ASSERT_TRUE(waitForStacks(2));

    EXPECT_EQ(stackTitles(), QStringList({row.title, "older.txt"}));
    // Index 0 is the Drop Bar item itself, so index 1 is the front stack, the same one that 100001
    // names.
    const GridActionPtr gridAction = dropbar().dropBarGridActions().at(1);
    EXPECT_EQ(gridAction->type(), row.type);
    EXPECT_EQ(gridAction->name(), row.shownName);
    row.check(*this, stack(100001));
}

// The label becomes part of the test's name, for which GoogleTest takes only letters, digits and
// underscores, and no duplicates.
INSTANTIATE_TEST_SUITE_P(Drops, DropbarNewStackDropTest, ::testing::ValuesIn(kNewStackDrops), [](const auto& info) {
    return std::string(info.param.label);
});

// One drop that must be turned down, with the target it is made on.
struct RefusedDrop
{
    const char* label;
    std::function<void(DropbarDropTest&, QMimeData&)> fill;
    // Either the Drop Bar item or a stack id. The test has a single stack, 100001, so 100002
    // stands for one that no longer exists.
    qint64 dropBarId;
};

const RefusedDrop kRefusedDrops[] = {
    {"Nothing", [](DropbarDropTest&, QMimeData&) {}, GridAction::kDropBarId},
    {"UnknownData", [](DropbarDropTest&, QMimeData& data) { data.setData("application/x-unknown", "bytes"); },
     GridAction::kDropBarId},
    {"EmptyText", [](DropbarDropTest&, QMimeData& data) { data.setText(""); }, GridAction::kDropBarId},
    {"OnAStackThatIsGone",
     [](DropbarDropTest& test, QMimeData& data) { data.setUrls({DropbarDropTest::url(test.desktopFile("late.txt"))}); },
     100002},
    // A file where the "Promised Files" folder belongs: the temporary file cannot be moved there.
    {"TemporaryFilesThatCannotBeMoved",
     [](DropbarDropTest& test, QMimeData& data) {
         // The parent folder has to exist, or the blocking file could not be created and the move
         // would have nothing in its way.
         QDir().mkpath(DirectoryLocations::applicationSupportDirectory());
         QFile blocker(DirectoryLocations::filePromiseDirectory());
         EXPECT_TRUE(blocker.open(QIODevice::WriteOnly));
         data.setUrls({DropbarDropTest::url(test.temporaryFile("kept.txt"))});
     },
     GridAction::kDropBarId},
};

class DropbarRefusedDropTest : public DropbarDropTest, public ::testing::WithParamInterface<RefusedDrop>
{
};

// A refusal is known when drop() returns, so nothing is waited for: the queue must be idle
// straight away.
TEST_P(DropbarRefusedDropTest, ADropWithNothingToTakeIsRefusedAndChangesNothing)
{
    ASSERT_TRUE(addAndWait({url(desktopFile("only.txt"))}));
    QMimeData data;
    GetParam().fill(*this, data);
    // Taken after the row has filled the data, so a file the row itself put there belongs to the
    // expected state. The second listing then catches a source file that was taken away as well as
    // a working folder left behind.
    const QStringList temporaryFiles = QDir(QDir::tempPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    EXPECT_FALSE(drop(data, GetParam().dropBarId));

    EXPECT_FALSE(dropbar().addQueue().isAdding());
    EXPECT_EQ(stackTitles(), QStringList({"only.txt"}));
    EXPECT_EQ(QDir(QDir::tempPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), temporaryFiles);
}

INSTANTIATE_TEST_SUITE_P(Drops, DropbarRefusedDropTest, ::testing::ValuesIn(kRefusedDrops), [](const auto& info) {
    return std::string(info.param.label);
});

// The second add pushes the pair back to 100002, so the drop hits a stack that is not in front and
// would show if it were moved there.
TEST_F(DropbarDropTest, ADropOnAStackAddsToItInItsPlaceAndKeepsItLocked)
{
    ASSERT_TRUE(addAndWait({url(desktopFile("one.txt")), url(desktopFile("two.txt"))}));
    ASSERT_TRUE(addAndWait({url(desktopFile("front.txt"))}));
    dropbar().setDropbarLockingWithaId(100002, true);
    QMimeData data;
    data.setUrls({url(desktopFile("three.txt"))});

    ASSERT_TRUE(drop(data, 100002));
    ASSERT_TRUE(waitForStacks(2));

    // The order stays, but the stack now takes its title from the file just added, while its files
    // keep their order with the new one last.
    EXPECT_EQ(stackTitles(), QStringList({"front.txt", "three.txt"}));
    const QString desktop = m_home.home() + "/Desktop/";
    EXPECT_EQ(stackFiles(100002), QStringList({desktop + "one.txt", desktop + "two.txt", desktop + "three.txt"}));
    EXPECT_TRUE(dropbar().isDropbarLockedWithaId(100002));
    EXPECT_EQ(dropbar().dropBarGridActions().at(2)->name(), "3 Items");
}

// A stack dragged out of the grid and dropped back: its items move with their files, lock and name,
// and its old place is gone.
TEST_F(DropbarDropTest, AStackDroppedFromWithinTheGridMovesWithItsItems)
{
    // Each add goes in front, so the three end up as dragged.txt at 100001, target.txt at 100002
    // and the note at 100003.
    ASSERT_TRUE(addAndWait(DropbarAddRequest {.texts = {"a note"}}));
    ASSERT_TRUE(addAndWait({url(desktopFile("target.txt"))}));
    ASSERT_TRUE(addAndWait({url(desktopFile("dragged.txt"))}));
    dropbar().setDropbarNameWithaId(100003, QString("Note"));
    // Kept for the comparison after both moves, by which time the stack has had three different
    // ids.
    const QVariantList noteItems = stack(100003).value(kItems).toList();
    const QString dragged = m_home.home() + "/Desktop/dragged.txt";

    // The file stack in front onto the one behind it.
    dropbar().dragState().fromWithinQuillbin = true;
    // The drag state is set by hand, as a drag from the grid would leave it; the id it holds is
    // what ties the drop to the stack it came from.
    dropbar().dragState().inProgress = true;
    dropbar().dragState().lastDropbarIdDraggedFrom = 100001;
    // Starts as false so that the check after the drop proves the drop set it.
    dropbar().dragState().noReorderingSave = false;
    QMimeData files;
    files.setUrls({url(dragged)});
    ASSERT_TRUE(drop(files, 100002));
    ASSERT_TRUE(waitForStacks(2));
    EXPECT_TRUE(dropbar().dragState().noReorderingSave);
    // Three stacks have become two: the source is gone, and its target has moved up from 100002 to
    // 100001. The empty title is the text stack's.
    EXPECT_EQ(stackTitles(), QStringList({"dragged.txt", ""}));
    EXPECT_EQ(stackFiles(100001), QStringList({m_home.home() + "/Desktop/target.txt", dragged}));
    EXPECT_TRUE(QFileInfo::exists(dragged));

    // The text stack, now at the back, onto the Drop Bar item: it comes to the front as it was.
    dropbar().dragState().lastDropbarIdDraggedFrom = 100002;
    QMimeData text;
    text.setText("a note");
    // There are two stacks before and after this move, so the wait that follows depends on
    // isAdding() and not on the count.
    ASSERT_TRUE(drop(text));
    ASSERT_TRUE(waitForStacks(2));
    EXPECT_EQ(stackTitles(), QStringList({"", "dragged.txt"}));
    // Equal items mean the stack was carried over whole, including the path of its text file,
    // instead of being built anew from the dropped words.
    EXPECT_EQ(stack(100001).value(kItems).toList(), noteItems);
    EXPECT_EQ(dropbar().dropBarGridActions().at(1)->name(), "Note");
    // The note still has its one file; adding the text as new would have saved it again.
    EXPECT_EQ(QDir(DirectoryLocations::savedTextDirectory()).entryList(QDir::Files).size(), 1);
}

// The drag state names stack 100001, which removeDropbars() takes away. Were that state to
// survive, the next drop would be treated as a move of a stack that is gone, and its text would be
// lost.
TEST_F(DropbarDropTest, ClearingEndsADragUnderWaySoALaterTextDropIsAdded)
{
    ASSERT_TRUE(addAndWait(DropbarAddRequest {.texts = {"a note"}}));
    dropbar().dragState().fromWithinQuillbin = true;
    dropbar().dragState().inProgress = true;
    dropbar().dragState().lastDropbarIdDraggedFrom = 100001;

    dropbar().removeDropbars();
    QMimeData text;
    text.setText("a note");
    ASSERT_TRUE(drop(text));

    ASSERT_TRUE(waitForStacks(1));
    EXPECT_EQ(DropbarStacks::snippets(stack(100001)), QStringList({"a note"}));
}

// Connects a fake portal and the application's transfer object to a private bus, each over its own
// connection. The bus is declared first, so it outlives both.
class DropbarPortalDropTest : public DropbarDropTest
{
public:
    DropbarPortalDropTest()
    {
        portal = std::make_unique<FakeFileTransferPortal>(bus.connect("portal"));
        transfer.emplace(
            PortalFileTransfer::replaceShared(std::make_unique<PortalFileTransfer>(bus.connect("application"))));
    }
    // The transfer object goes before the portal it talks to.
    ~DropbarPortalDropTest() override
    {
        transfer.reset();
        portal.reset();
    }

    // The caller owns the result. The key is sent with a closing zero byte, so "key-1" travels as
    // six bytes, yet the portal must be asked for it without that byte.
    static QMimeData* portalDrop(const QByteArray& key)
    {
        auto* data = new QMimeData;
        data->setData("application/vnd.portal.filetransfer", key + '\0');
        return data;
    }

    PrivateSessionBus bus;
    std::unique_ptr<FakeFileTransferPortal> portal;
    std::optional<PortalFileTransfer::Replacement> transfer;
};

// A sandboxed application's files are the user's own: they are referenced where they are, never moved.
TEST_F(DropbarPortalDropTest, FilesHandedOverThroughThePortalAreAddedWhereTheyAre)
{
    ASSERT_TRUE(portal->isRegistered());
    const QString first = desktopFile("shared.pdf");
    const QString second = desktopFile("also.pdf");
    // Three paths are offered but two are expected in the stack: a relative path names no definite
    // file and is left out.
    portal->offer("key-1", {first, second, "relative/ignored.pdf"});

    const std::unique_ptr<QMimeData> data(portalDrop("key-1"));
    ASSERT_TRUE(drop(*data));
    ASSERT_TRUE(waitForStacks(1));

    EXPECT_EQ(portal->askedKeys(), QStringList({"key-1"}));
    EXPECT_EQ(stackTitles(), QStringList({"shared.pdf"}));
    EXPECT_EQ(stackFiles(100001), QStringList({first, second}));
    EXPECT_TRUE(QFileInfo::exists(first));
}

TEST_F(DropbarPortalDropTest, AKeyThePortalDoesNotKnowAddsNothing)
{
    ASSERT_TRUE(portal->isRegistered());
    portal->offer("key-2", {desktopFile("after.txt")});
    const std::unique_ptr<QMimeData> stale(portalDrop("stale-key"));
    const std::unique_ptr<QMimeData> known(portalDrop("key-2"));

    // The drop is accepted although the key is unknown, because the portal's answer comes only
    // after drop() has returned.
    ASSERT_TRUE(drop(*stale));
    // The portal answers in order, so the first answer has been handled once the second has added.
    ASSERT_TRUE(drop(*known));
    ASSERT_TRUE(waitForStacks(1));

    EXPECT_EQ(portal->askedKeys(), QStringList({"stale-key", "key-2"}));
    EXPECT_EQ(stackTitles(), QStringList({"after.txt"}));
}

// The same entry point serves a paste, with the general pasteboard in place of a drag's. A pasted
// image is titled "Image", unlike a dropped one, though its file is also named Image.png.
TEST_F(DropbarDropTest, APastedImageBecomesAnImageStackAndAnUnreadableOneAddsNothing)
{
    QImage image(5, 5, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(image);
    EXPECT_TRUE(dropbar().addItemsFromDraggingSender(DragPasteboard::generalPasteboard(), GridAction::kDropBarId));
    ASSERT_TRUE(waitForStacks(1));
    EXPECT_EQ(stackTitles(), QStringList({"Image"}));
    const QStringList files = stackFiles(100001);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(liesInNewPromisedFilesFolder(files.first())) << files.first().toStdString();
    EXPECT_EQ(QFileInfo(files.first()).fileName(), "Image.png");
    EXPECT_EQ(QImage(files.first()).pixelColor(2, 2), QColor(Qt::red));

    // The clipboard takes ownership of this object, so it is not deleted here.
    auto* unreadable = new QMimeData;
    unreadable->setData("image/png", "not an image");
    QGuiApplication::clipboard()->setMimeData(unreadable);
    // Accepted, yet nothing is queued: the return value alone does not promise a new stack.
    EXPECT_TRUE(dropbar().addItemsFromDraggingSender(DragPasteboard::generalPasteboard(), GridAction::kDropBarId));
    EXPECT_FALSE(dropbar().addQueue().isAdding());
    EXPECT_EQ(stackTitles(), QStringList({"Image"}));
    // Still just the first image's folder, so the failed paste left none of its own.
    EXPECT_EQ(QDir(DirectoryLocations::filePromiseDirectory()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
}

} // namespace
