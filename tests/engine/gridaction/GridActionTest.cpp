/*
 * Runs GridAction through creating, storing, updating, removing, copying and drawing, with
 * GridDatabase and Icons behind it. A test first makes a GridTestHome and then its actions,
 * because picking a services key already looks at the stored rows. Calls that leave the engine are
 * watched through EngineHooks, whose hooks are set to lambdas that count or record into the test's
 * locals. Those hooks and Icons are shared objects, so what one step leaves there is what the next
 * one sees. Most tests walk a table of cases in which the expected result stands beside the input.
 */
#include "engine/gridaction/GridAction.h"

#include "../database/GridTestHome.h"
#include "engine/EngineHooks.h"
#include "engine/database/GridDatabase.h"
#include "engine/icons/Icons.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTest>

#include <functional>
#include <gtest/gtest.h>

namespace {

// The default type for makeAction, for tests in which the action's type has no bearing on the
// result.
const QString kTestType = QStringLiteral("Test Uploader");

// Builds an action in memory only; its id stays 0 until a test sets one. The services key is
// worked out against the rows stored at that moment, so "Uploader" gets U while no stored action
// holds U.
GridActionPtr makeAction(const QString& name, const QVariantMap& values, const QString& type = kTestType)
{
    auto action = std::make_shared<GridAction>();
    action->setName(name);
    action->setType(type);
    action->setCategory(GridAction::kActionsCategory);
    action->setServicesKey(GridAction::defaultServicesKeyForName(name));
    action->setExtraVariables(values);
    action->setUsingDefaultIcon(true);
    QImage icon(64, 64, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    action->setIcon(icon);
    return action;
}

// Adds the row counts of both tables. Neither count can be negative, so a sum of 0 means that no
// action and no option value is left behind.
qint64 storedActionCount(GridDatabase& database)
{
    return database.runQuery("SELECT COUNT(*) AS n FROM actions").rows.value(0).value("n").toLongLong()
        + database.runQuery("SELECT COUNT(*) AS n FROM action_variables").rows.value(0).value("n").toLongLong();
}

// One row of the key table: the name to find a key for, the keys other actions already hold, and
// the key that must come out. An empty expected text means that no key is given.
struct KeyCase
{
    // May be null, which stands for a null QString and not for an empty name.
    const char* name;
    QStringList takenKeys;
    const char* expected;
};

class DefaultServicesKey : public ::testing::TestWithParam<KeyCase>
{
};

TEST_P(DefaultServicesKey, IsTheFirstFreeCharacterOfTheNameThenOfTheAlphabet)
{
    const KeyCase& keyCase = GetParam();
    GridTestHome grid;
    // Each taken key is held by a stored action of its own, since the function under test gets
    // only a name and must find the used keys in the database.
    for (const QString& key : keyCase.takenKeys) {
        QVariantMap dict = GridTestHome::actionDict("Holder " + key, "A");
        dict.insert("services_key", key);
        ASSERT_TRUE(grid.database().addAction(dict, {}));
    }
    // A null pointer becomes a null QString here, so the last case of the table reaches the
    // function as a missing name.
    const QString name = keyCase.name ? QString::fromUtf8(keyCase.name) : QString();
    EXPECT_EQ(GridAction::defaultServicesKeyForName(name), QString::fromUtf8(keyCase.expected));
}

// The 36 possible keys in the order in which they are tried, letters before digits. The order
// matters to the table below: mid(0, 35) leaves out just the last one, 9.
QStringList allKeys()
{
    QStringList keys;
    for (const QChar character : QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"))
        keys << QString(character);
    return keys;
}

INSTANTIATE_TEST_SUITE_P(Names,
                         DefaultServicesKey,
                         ::testing::Values(KeyCase {"Imgur", {}, "I"},
                                           KeyCase {"Imgur", {"I", "M"}, "G"},
                                           KeyCase {"imgur", {"I"}, "M"},
                                           KeyCase {"a b", {"A"}, "B"},
                                           KeyCase {"Éclair", {}, "C"},
                                           KeyCase {"ß", {}, "A"},
                                           KeyCase {"...!!", {}, "A"},
                                           KeyCase {"...!!", {"A", "B"}, "C"},
                                           KeyCase {"ZZ", {"Z"}, "A"},
                                           KeyCase {"Quill 9", allKeys().mid(0, 35), "9"},
                                           KeyCase {"Quill", allKeys(), ""},
                                           KeyCase {nullptr, {}, ""}));

TEST(GridAction, CreateUpdateAndRemoveKeepRowOptionValuesAndIconTogether)
{
    GridTestHome grid;
    GridTestHome::writeUserAction(kTestType);
    // The hooks below hold references to these two counters, which run on over both rounds of the
    // loop.
    int rebuilds = 0;
    int positionSaves = 0;
    EngineHooks::shared().grid.prepareGrid.set([&] { ++rebuilds; });
    EngineHooks::shared().grid.saveGridActionPositions.set([&] { ++positionSaves; });

    // The two rounds differ only in the bundled icon name, which decides whether removing the
    // action also deletes its icon files.
    struct Case
    {
        QString bundledIcon;
        bool iconFileKept;
    };
    // With an empty bundled name both the icon file and its small copy must go on removal; with
    // "app" both must stay.
    for (const Case& iconCase : {Case {"", false}, Case {"app", true}}) {
        const GridActionPtr action = makeAction("Uploader", {{"server", "a.example"}, {"port", qint64(22)}});
        action->setBundledIcon(iconCase.bundledIcon);
        // The returned id is the only link to the new row, so the rest of the round finds the
        // action by it.
        const std::optional<qint64> id = action->createWithReload(false);
        ASSERT_TRUE(id);
        EXPECT_EQ(action->aId(), 0); // the new row id is not written back
        EXPECT_TRUE(QFileInfo::exists(Icons::sharedIcons().fullPath(*id)));

        // Read back from the database, so the comparisons below test what was stored and not the
        // object still in memory.
        GridActionPtr stored = grid.database().getGridActionWithId(*id);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->extraVariables(), action->extraVariables());
        EXPECT_EQ(stored->servicesKey(), "U");

        stored->setName("Renamed");
        // Replaces the whole map instead of one value. After the update "port" must be gone from
        // the stored values too, which an update that only wrote the given keys would miss.
        stored->extraVariables() = {{"server", "b.example"}};
        // Called on the object read back, which carries the row id; the first object still has id
        // 0 and could not name its row.
        ASSERT_TRUE(stored->update());
        const GridActionPtr updated = grid.database().getGridActionWithId(*id);
        EXPECT_EQ(updated->name(), "Renamed");
        EXPECT_EQ(updated->extraVariables(), (QVariantMap {{"server", "b.example"}}));

        // Taken just before the removal, so rebuilds caused by creating or updating do not count
        // towards the one expected from remove.
        const int rebuildsBefore = rebuilds;
        // Asking for the shown icon makes the small copy on disk. Without it the later check that
        // the copy is gone would pass with nothing to delete.
        ASSERT_FALSE(Icons::sharedIcons().shownIcon(*id, 40).isNull());
        ASSERT_TRUE(QFileInfo::exists(Icons::sharedIcons().shownCopyPath(*id)));
        ASSERT_TRUE(updated->remove());
        EXPECT_FALSE(updated->stillExists());
        // Removing the action must clear its option values as well as its row.
        EXPECT_EQ(storedActionCount(grid.database()), 0);
        EXPECT_EQ(QFileInfo::exists(Icons::sharedIcons().fullPath(*id)), iconCase.iconFileKept);
        EXPECT_EQ(QFileInfo::exists(Icons::sharedIcons().shownCopyPath(*id)), iconCase.iconFileKept);
        // Compared without waiting, so remove has to ask for the rebuild before it returns.
        EXPECT_EQ(rebuilds, rebuildsBefore + 1);
    }
    // Counted over both rounds, each of which creates, updates and removes one action.
    EXPECT_EQ(positionSaves, 2);
}

// Special items live in the grid but have no row. Creating and updating them must be refused, and
// removing one succeeds only where the drop bar takes over the work.
TEST(GridAction, SpecialItemsNeverReachTheDatabase)
{
    GridTestHome grid;
    // Keeps the ids in the order of the calls, so the final comparison checks which stacks were
    // removed and in what order.
    QList<qint64> removedStacks;
    int rebuilds = 0;
    EngineHooks::shared().dropbar.removeDropbarStack.set([&](qint64 id) { removedStacks << id; });
    EngineHooks::shared().grid.prepareGrid.set([&] { ++rebuilds; });

    struct Special
    {
        qint64 id;
        QString type;
        // When true, remove returns true and hands the item's id to the drop bar hook; when false,
        // it returns false and no hook call is recorded.
        bool goesToTheDropBar;
    };
    // The drop bar items use kDropBarId and kDropBarId + 2, so ids above the base must be
    // recognised as well as the base itself.
    const Special specials[] = {
        {GridAction::kAddToGridId, "Add to Grid", false},
        {GridAction::kDropBarId, GridAction::kDropBarFilesType, true},
        {GridAction::kDropBarId + 2, GridAction::kDropBarTextType, true},
    };
    for (const Special& special : specials) {
        const GridActionPtr item = makeAction(special.type, {{"path", "/tmp"}}, special.type);
        // makeAction leaves the id at 0, so the special id has to be set before anything is asked
        // of the item.
        item->setAId(special.id);
        item->setCategory(GridAction::kSpecialItemsCategory);
        EXPECT_TRUE(item->isSpecialItem());
        EXPECT_FALSE(item->createWithReload(false));
        EXPECT_FALSE(item->update());
        EXPECT_EQ(item->remove(), special.goesToTheDropBar);
    }
    EXPECT_EQ(storedActionCount(grid.database()), 0);
    EXPECT_EQ(removedStacks, (QList<qint64> {GridAction::kDropBarId, GridAction::kDropBarId + 2}));
    // Polls while events are handled, because these rebuilds need not have happened by the time
    // remove returns. Two are expected, one for each of the two drop bar items; the refused
    // removal adds none.
    QTRY_COMPARE(rebuilds, 2);
}

// initWithPath picks type, name, key, category and position from what lies at the path, and gives
// null for a path that makes no grid action.
TEST(GridAction, ADroppedFolderOrApplicationBecomesAGridAction)
{
    GridTestHome grid;
    // The dot in the folder's name is deliberate: the action must be called "Projects.2024", with
    // nothing cut off as if it were a file suffix.
    const QString folder = grid.home().home() + "/Projects.2024";
    QDir().mkpath(folder);
    const QString iconPath = grid.home().home() + "/editor.png";
    // The desktop entry names this picture by its full path, so it must exist for the application
    // to have an icon.
    QImage(32, 32, QImage::Format_ARGB32).save(iconPath);
    const QString desktopFile = grid.home().home() + "/editor.desktop";
    QFile entry(desktopFile);
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write(("[Desktop Entry]\nType=Application\nName=Text Editor\nExec=true\nIcon=" + iconPath + "\n").toUtf8());
    // Closing writes the buffered text out; the entry is read from disk further down.
    entry.close();
    QFile plain(grid.home().home() + "/notes.txt");
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // This row holds the key P, so "Projects.2024" must move on to R. It is also the row that the
    // new actions' position 1 follows.
    grid.database().addAction(
        [] {
            QVariantMap dict = GridTestHome::actionDict("Existing", "Move Files");
            dict.insert("category_id", 1);
            dict.insert("services_key", "P");
            return dict;
        }(),
        {});

    struct DropCase
    {
        QString path;
        Qt::KeyboardModifiers modifiers;
        QString type; // empty: no grid action
        QString name;
        QString key;
    };
    // Alt turns the folder's "Move Files" into "Copy Files", and the slash at the end of that path
    // must affect neither name nor stored path. An application takes its name from the entry,
    // "Text Editor", not from editor.desktop. A plain file and a path that does not exist give
    // nothing.
    const DropCase cases[] = {
        {folder, Qt::NoModifier, "Move Files", "Projects.2024", "R"},
        {folder + "/", Qt::AltModifier, "Copy Files", "Projects.2024", "R"},
        {desktopFile, Qt::NoModifier, "Open Application", "Text Editor", "T"},
        {plain.fileName(), Qt::NoModifier, "", "", ""},
        {folder + "/missing", Qt::NoModifier, "", "", ""},
    };
    // The actions made here are never stored, so one case does not use up a key or position for
    // the next: both folder cases get R and position 1.
    for (const DropCase& drop : cases) {
        const GridActionPtr action = GridAction::initWithPath(drop.path, nullptr, drop.modifiers);
        if (drop.type.isEmpty()) {
            EXPECT_EQ(action, nullptr) << drop.path.toStdString();
            continue;
        }
        ASSERT_TRUE(action) << drop.path.toStdString();
        EXPECT_EQ(action->type(), drop.type);
        EXPECT_EQ(action->name(), drop.name);
        EXPECT_EQ(action->servicesKey(), drop.key);
        EXPECT_EQ(action->category(), GridAction::kFoldersCategory);
        EXPECT_EQ(action->position(), 1);
        EXPECT_TRUE(action->usingDefaultIcon());
        EXPECT_FALSE(action->icon().isNull());
        // Paths are stored in clean form: the second case is given with a slash at its end and
        // must come out the same as the first.
        EXPECT_EQ(action->extraVariables().value("path").toString(), QDir::cleanPath(drop.path));
        EXPECT_TRUE(action->isFolderOrApp());
    }
}

// isFolderOrApp answers from the type and from whether a "path" value is present.
TEST(GridAction, FolderOrApplicationTest)
{
    GridTestHome grid;
    struct Case
    {
        QString type;
        bool hasPath;
        bool expected;
    };
    // "Move Files" and "Open Application" count even without a path. "Resize Images" counts only
    // with one, and "Open URL" is accepted with one. For "SFTP Upload" and for a type that is not
    // known, a path changes nothing.
    const Case cases[] = {
        {"Move Files", false, true},     {"Open Application", false, true}, {"Resize Images", true, true},
        {"Resize Images", false, false}, {"Open URL", true, true},          {"SFTP Upload", true, false},
        {"No Such Action", true, false},
    };
    for (const Case& test : cases) {
        const GridActionPtr action
            = makeAction("x", test.hasPath ? QVariantMap {{"path", "/tmp"}} : QVariantMap {}, test.type);
        EXPECT_EQ(action->isFolderOrApp(), test.expected) << test.type.toStdString();
    }
}

// Two questions are asked of the same values: whether the path is gone at all, and whether that
// should be reported. They differ only for a path flagged as being on a network volume.
TEST(GridAction, ReferencedPathsOnNetworkVolumesAreNotReportedMissing)
{
    GridTestHome grid;
    const QString existing = grid.home().home();
    const QString missing = existing + "/gone";
    struct Case
    {
        QVariantMap values;
        bool missingIncludingNetwork;
        bool missingPath;
    };
    // No path at all counts as not missing. The flagged missing path is true for the first
    // question and false for the second. "~" stands for the home folder, so "~" is found while
    // "~/gone" is missing like its full form.
    const Case cases[] = {
        {{}, false, false},
        {{{"path", existing}}, false, false},
        {{{"path", missing}}, true, true},
        {{{"path", missing}, {"network_volume", "1"}}, true, false},
        {{{"path", "~"}}, false, false},
        {{{"path", "~/gone"}}, true, true},
    };
    for (const Case& test : cases) {
        const GridActionPtr action = makeAction("x", test.values);
        EXPECT_EQ(action->isReferencedPathMissingIncludingNetworkVolumes(), test.missingIncludingNetwork);
        EXPECT_EQ(action->isReferencedPathMissing(), test.missingPath);
    }

    // A local folder clears a flag left from when the folder was on a network volume.
    const GridActionPtr folder = GridAction::initWithPath(existing, nullptr, Qt::NoModifier);
    ASSERT_TRUE(folder);
    // Puts the outdated flag in by hand; flagNetworkVolume must then look at the path again and
    // take the flag away, not just leave it.
    folder->extraVariables().insert("network_volume", "1");
    folder->flagNetworkVolume();
    EXPECT_FALSE(folder->isNetworkVolume());
}

TEST(GridAction, CopyUsesItsDefaultIconAndOwnsItsValues)
{
    GridTestHome grid;
    int refreshes = 0;
    // Set before the action is built, so the setters used by makeAction are counted too.
    EngineHooks::shared().grid.updateLayersDisabledAndUtilities.set([&] { ++refreshes; });
    const GridActionPtr original = makeAction("Original", {{"path", "/tmp"}});
    // Set to false so that the true found on the copy shows a reset and not a carried-over value.
    original->setUsingDefaultIcon(false);
    original->setAId(12);
    original->setShowQuestionMark(true);
    // By now exactly one refresh has been asked for, although several properties were set.
    EXPECT_EQ(refreshes, 1);

    const GridActionPtr copy = original->copy();
    // Changes the copy's map in place. The original must keep "/tmp", which fails if both share
    // one map.
    copy->extraVariables().insert("path", "/elsewhere");
    EXPECT_TRUE(copy->usingDefaultIcon());
    EXPECT_FALSE(copy->showQuestionMark());
    // The copy keeps the id, so it still stands for the same row; only the icon choice and the
    // question mark are reset.
    EXPECT_EQ(copy->aId(), 12);
    EXPECT_EQ(copy->name(), "Original");
    EXPECT_EQ(copy->icon(), original->icon());
    EXPECT_EQ(original->extraVariables().value("path").toString(), "/tmp");
}

// The steps share one action and run in order, each one relying on the picture and size left by
// the step before.
TEST(GridAction, TheShownIconIsMadeAtTheAskedSizeAndFollowsANewPicture)
{
    GridTestHome grid;
    const GridActionPtr action = std::make_shared<GridAction>();
    action->setType(kTestType);
    action->setAId(7);
    QImage cached(512, 512, QImage::Format_ARGB32);
    cached.fill(Qt::red);
    // The action is given no picture of its own. With id 7 it finds this red file, which is what
    // the first two steps show.
    ASSERT_TRUE(Icons::sharedIcons().saveIcon(cached, 7));

    // Going from 64 to 96 must give a new picture and not the smaller one again. The third step
    // keeps 96 but sets a blue picture, so a result remembered by size alone would still be red.
    // The last step changes the size again and must draw from blue, not from the red file saved
    // earlier.
    const struct
    {
        int side;
        QColor colour;
        std::function<void()> before;
    } steps[] = {
        {64, Qt::red,
         [] {
         }},
        {96, Qt::red,
         [] {
         }},
        {96, Qt::blue,
         [&action] {
             QImage chosen(512, 512, QImage::Format_ARGB32);
             chosen.fill(Qt::blue);
             action->setIcon(chosen);
         }},
        {40, Qt::blue,
         [] {
         }},
    };
    for (const auto& step : steps) {
        // Has to run before the icon is asked for, since it may set the new picture.
        step.before();
        const QImage shown = action->shownIcon(step.side);
        EXPECT_EQ(shown.size(), QSize(step.side, step.side));
        // The pictures are one flat colour, so the middle pixel tells which of them was used.
        EXPECT_EQ(shown.pixelColor(step.side / 2, step.side / 2), step.colour) << step.side;
    }
    EXPECT_EQ(action->icon().size(), QSize(512, 512)) << "the full picture is still there when asked for";
}

} // namespace
