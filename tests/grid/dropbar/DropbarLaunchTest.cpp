/*
 * Starts the Drop Bar as the application does at launch and checks what happens to the files it
 * keeps on disk. A test first lays out settings, parked files or thumbnails, then calls launch(),
 * which installs a fresh shared controller, creates the folders and runs the startup code. The
 * rule being guarded is that files are cleared away only when the settings show for certain that
 * no stack needs them; settings that cannot be understood count as a reason to keep everything.
 * The last test goes through the engine's hooks that a launch connects.
 */
#include "DropbarTestEnvironment.h"
#include "engine/EngineHooks.h"
#include "engine/dropbar/DropbarDrop.h"
#include "grid/dropbar/DropbarAddQueue.h"
#include "grid/dropbar/DropbarKeys.h"
#include "grid/dropbar/DropbarStacks.h"
#include "grid/dropbar/DropbarStartup.h"
#include "platform/os/DirectoryLocations.h"
#include "platform/os/UserDefaults.h"
#include "support/RestoredHooks.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>

#include <optional>

using namespace DropbarKeys;

namespace {

// The settings as the launch finds them.
enum class Settings { NoFile, EmptyList, OneStack, Garbage, FolderInPlace, ListOfWrongType };

// A state of the settings and whether the launch may empty the temporary folders because of it.
struct LaunchCase
{
    const char* label;
    Settings settings;
    bool temporaryFilesEmptied;
};

// Serves both the table of launches and the plain tests below. Those written with TEST_F run
// without a parameter, so they must not call GetParam().
class DropbarLaunchTest : public DropbarTest, public ::testing::WithParamInterface<LaunchCase>
{
protected:
    // Ends the controller's replacement while the restored hooks and the base fixture's folders
    // are still there.
    ~DropbarLaunchTest() override { launched.reset(); }

    // Must run before launch(). The readable cases go through UserDefaults, the damaged ones are
    // put on disk directly, and NoFile leaves the path alone. A failed ASSERT leaves only this
    // function, not the calling test.
    void writeSettings(Settings settings)
    {
        const QString path = UserDefaults::standardFilePath();
        QDir().mkpath(QFileInfo(path).path());
        UserDefaults& defaults = UserDefaults::standardUserDefaults();
        switch (settings) {
        case Settings::NoFile:
            break;
        case Settings::EmptyList:
            defaults.setValue(kDropBars, QVariantList());
            break;
        case Settings::OneStack:
            // A stack without items is still a stored stack, which is enough to keep the files.
            defaults.setValue(kDropBars, QVariantList {QVariantMap {{kItems, QVariantList {}}, {kTitle, "kept"}}});
            break;
        case Settings::ListOfWrongType:
            defaults.setValue(kDropBars, QString("not a list"));
            break;
        case Settings::Garbage: {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // The length is passed because the data begins with a zero byte, at which a plain C
            // string would end.
            file.write("\x00\x01 this is no property list <plist", 33);
            break;
        }
        case Settings::FolderInPlace:
            ASSERT_TRUE(QDir().mkpath(path));
            break;
        }
        // Drops the shared object, so the launch reads what is on disk and not values still held
        // in memory.
        UserDefaults::resetShared();
    }

    // The shared controller the application starts with, built on the fake thumbnail maker.
    void launch()
    {
        // emplace() evaluates its argument before it destroys the old value. Without this line a
        // second launch would install the new controller first and end the old replacement after
        // it.
        launched.reset();
        auto maker = std::make_unique<FakeThumbnailMaker>();
        launched.emplace(DropbarController::replaceShared(std::make_unique<DropbarController>(std::move(maker))));
        DirectoryLocations::createFilePromiseDirectory();
        DirectoryLocations::createSavedTextDirectory();
        DropbarStartup::applicationDidFinishLaunching();
    }

    // Keeps the hooks set by a launch from reaching later tests. Declared before the controller's
    // replacement, so it is destroyed after it.
    RestoredHooks<EngineHooks> m_restoredHooks;
    std::optional<DropbarController::Replacement> launched;
};

// Fills both folders with a file and adds a subfolder and a link, then expects all or nothing:
// what was there is gone in the two certain cases and untouched in the other four. The folders
// themselves must exist either way.
TEST_P(DropbarLaunchTest, EmptiesTheTemporaryFoldersOnlyWhenNoStackCanBeStored)
{
    const QString promised = promisedFile("screenshot.png");
    const QString nested = QFileInfo(promised).path() + "/inner";
    QDir().mkpath(nested);
    const QString savedText = DirectoryLocations::savedTextDirectory() + "/note.txt";
    DirectoryLocations::createSavedTextDirectory();
    QFile(promised).copy(savedText);
    // A link in a temporary folder goes as a link; what it points at is the user's.
    const QString outside = desktopFile("outside.txt");
    // The link points at the Desktop folder, so a removal that followed it would delete
    // outside.txt.
    QFile::link(QFileInfo(outside).path(), DirectoryLocations::filePromiseDirectory() + "/link-to-desktop");
    writeSettings(GetParam().settings);

    launch();

    const bool emptied = GetParam().temporaryFilesEmptied;
    EXPECT_EQ(QFileInfo::exists(promised), !emptied);
    EXPECT_EQ(QFileInfo::exists(savedText), !emptied);
    // isSymLink() looks at the link itself, whereas exists() would answer for its target.
    EXPECT_EQ(QFileInfo(DirectoryLocations::filePromiseDirectory() + "/link-to-desktop").isSymLink(), !emptied);
    EXPECT_TRUE(QFileInfo(DirectoryLocations::filePromiseDirectory()).isDir());
    EXPECT_TRUE(QFileInfo(DirectoryLocations::savedTextDirectory()).isDir());
    EXPECT_TRUE(QFileInfo::exists(outside));
}

// Only a missing file and a readable empty list mean that there are no stacks. A value of another
// type under the key is not taken for an empty list.
INSTANTIATE_TEST_SUITE_P(Launch,
                         DropbarLaunchTest,
                         ::testing::Values(LaunchCase {"NoSettingsFile", Settings::NoFile, true},
                                           LaunchCase {"EmptyList", Settings::EmptyList, true},
                                           LaunchCase {"OneStoredStack", Settings::OneStack, false},
                                           LaunchCase {"GarbageSettingsFile", Settings::Garbage, false},
                                           LaunchCase {"FolderInPlaceOfSettingsFile", Settings::FolderInPlace, false},
                                           LaunchCase {"DropBarsOfAnotherType", Settings::ListOfWrongType, false}),
                         [](const auto& info) { return std::string(info.param.label); });

// Parks a file and a text, ruins the settings and launches. The controller then knows of no
// stacks, which must not make the files and thumbnails look like leftovers.
TEST_F(DropbarLaunchTest, ACorruptSettingsFileLeavesEveryParkedFileOnDisk)
{
    for (const Settings corrupt : {Settings::Garbage, Settings::FolderInPlace}) {
        const QString promised = promisedFile("parked.png");
        ASSERT_TRUE(addAndWait({url(promised)}));
        ASSERT_TRUE(addAndWait(DropbarAddRequest {.texts = {"parked text"}}));
        restart(); // every thumbnail written
        const QString thumbnails = DropbarThumbnails::thumbnailsDirectory();
        const qsizetype thumbnailCount = QDir(thumbnails).entryList(QDir::Files).size();
        // The copy beside the settings goes too, so the launch finds nothing but the damaged
        // state.
        QFile::remove(UserDefaults::standardFilePath() + ".bak");
        // The path may hold a folder or a file; each of the two calls deals with one kind and does
        // nothing to the other.
        QDir(UserDefaults::standardFilePath()).removeRecursively();
        QFile::remove(UserDefaults::standardFilePath());
        writeSettings(corrupt);

        launch();
        launched.reset(); // every thumbnail deletion carried out

        EXPECT_TRUE(QFileInfo::exists(promised));
        EXPECT_EQ(QDir(DirectoryLocations::savedTextDirectory()).entryList(QDir::Files).size(), 1);
        EXPECT_EQ(QDir(thumbnails).entryList(QDir::Files).size(), thumbnailCount);
        // Clears both folders for the next pass, which again expects exactly one saved text.
        QDir(DirectoryLocations::filePromiseDirectory()).removeRecursively();
        QDir(DirectoryLocations::savedTextDirectory()).removeRecursively();
        restart();
    }
}

// A thumbnail is matched to its stack by the uuid in its file name. The orphan has a uuid no stack
// uses, and readme.txt is not named like a thumbnail at all, so only the orphan may go.
TEST_F(DropbarLaunchTest, ThumbnailsOfStacksNoLongerStoredGoAtLaunch)
{
    ASSERT_TRUE(addAndWait({url(desktopFile("stays.txt"))}));
    const QString folder = DropbarThumbnails::thumbnailsDirectory();
    const QString kept = folder + "/" + DropbarStacks::uuid(stack(100001)) + ".png";
    const QString orphan = folder + "/0AC8B6A4-36C1-4B3E-9A55-0C1D2E3F4A5B.png";
    const QString foreign = folder + "/readme.txt";
    // The copies below need a finished source; without the wait the orphan might never exist and
    // its check would pass for nothing.
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(kept); }));
    QFile::copy(kept, orphan);
    QFile::copy(kept, foreign);

    launch();
    launched.reset();

    EXPECT_TRUE(QFileInfo::exists(kept));
    EXPECT_FALSE(QFileInfo::exists(orphan));
    EXPECT_TRUE(QFileInfo::exists(foreign));
}

// Adds, removes and drops by way of the hooks, then reads the results from the shared controller,
// so a hook bound to another controller would show up.
TEST_F(DropbarLaunchTest, TheEngineReachesTheDropBarThroughItsHooks)
{
    launch();
    DropbarController& shared = DropbarController::sharedDropbarController();

    EngineHooks::shared().dropbar.addDropbarFilePaths({desktopFile("from-script.txt"), desktopFile("second.txt")});
    ASSERT_TRUE(waitFor([&] { return !shared.addQueue().isAdding(); }));
    // The Drop Bar item plus one stack: both paths from the script went into the same stack.
    ASSERT_EQ(shared.numDropbars(), 2);
    EXPECT_EQ(shared.dropBarGridActions().at(1)->name(), "2 Items");

    const GridActionPtr stackAction = shared.dropBarGridActions().at(1);
    EXPECT_TRUE(stackAction->remove());
    // The removal has to reach the stored list as well, or the stack would be back at the next
    // launch. The user's file on the Desktop is only referenced, so it stays.
    EXPECT_EQ(UserDefaults::standardUserDefaults().arrayForKey(kDropBars).size(), 0);
    EXPECT_TRUE(QFileInfo::exists(m_home.home() + "/Desktop/from-script.txt"));

    QMimeData text;
    text.setText("dropped on the grid");
    EXPECT_TRUE(EngineHooks::shared().dropbar.addItemsFromDraggingSender(
        {DragPasteboard::withMimeData(text), GridAction::kDropBarId, false, false}));
    ASSERT_TRUE(waitFor([&] { return !shared.addQueue().isAdding(); }));
    ASSERT_EQ(shared.numDropbars(), 2);
    EXPECT_EQ(shared.dropBarGridActions().at(1)->extraVariables().value(kSnippets).toStringList(),
              QStringList({"dropped on the grid"}));
    // Written on the controller and read through the hook, which shows that the hook asks for the
    // present value.
    shared.dragState().lastDropbarIdDraggedFrom = 100001;
    EXPECT_EQ(EngineHooks::shared().dropbar.lastDropbarIdDraggedFrom(), 100001);
}

} // namespace
