/*
 * Checks the icon files that Icons keeps for grid actions: the 512 px picture stored by row id,
 * and the small copy made from it at the size being drawn. The tests paint flat colours, so the
 * colour that comes back tells which source was used: the bundle, the saved file or the copy. A
 * GridTestHome comes first in each test, since icons, bundles and the database live under its
 * folders. Within a test the files on disk carry over from step to step, so the order of the steps
 * matters.
 */
#include "engine/icons/Icons.h"

#include "../database/GridTestHome.h"
#include "engine/EngineHooks.h"
#include "engine/catalogue/ActionFileParser.h"
#include "engine/database/GridDatabase.h"
#include "engine/gridaction/GridAction.h"
#include "platform/os/DirectoryLocations.h"
#include "support/WaitFor.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

QImage filled(const QColor& color, int side = 40)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// Returns the permission bits, including the set-id and sticky ones, or -1 if the path cannot be
// read, which matches no expected mode. lstat looks at a link itself, so a link would not pass for
// the file it points to.
int modeOf(const QString& path)
{
    struct stat status = {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
}

// The middle is far from the edges, where scaling could blend colours.
QColor centre(const QImage& image)
{
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// A bundle action in the user's Actions folder whose own icon is the colour given.
void writeBundleAction(const QString& name, const QColor& color)
{
    const QString bundle = DirectoryLocations::userActionsDirectory() + "/" + name + ".qbbundle";
    QDir().mkpath(bundle);
    QFile script(bundle + "/action.rb");
    script.open(QIODevice::WriteOnly);
    script.write(QString("# Quillbin Action Info\n# Name: %1\n# Description: d\n# Handles: Files\n# Creator: c\n"
                         "# URL: https://example.invalid\n")
                     .arg(name)
                     .toUtf8());
    filled(color).save(bundle + "/icon.png");
    // The parser keeps the actions it has read, so a bundle written after that would stay unknown
    // without this.
    ActionFileParser::sharedActionFileParser().invalidateActionsCache();
}

// Stores a row and returns its id, under which the tests then save icon files. It saves none
// itself.
qint64 storeAction(const QString& name, const QString& type, const QVariantMap& values, bool usingDefaultIcon = true)
{
    QVariantMap dict = GridTestHome::actionDict(name, type);
    dict.insert("using_default_icon", usingDefaultIcon ? 1 : 0);
    // "Move Files" rows go into category 1; other types keep the category that actionDict gives
    // them.
    if (type == "Move Files")
        dict.insert("category_id", 1);
    return *GridDatabase::sharedGridDatabase().addAction(dict, values);
}

TEST(Icons, SavesEveryIconAt512ByItsRowId)
{
    GridTestHome grid;
    Icons& icons = Icons::sharedIcons();
    EXPECT_EQ(icons.iconPath(), grid.home().supportFolder() + "/Icons");
    EXPECT_EQ(icons.fullPath(12), grid.home().supportFolder() + "/Icons/12.png");

    ASSERT_TRUE(icons.saveIcon(filled(Qt::red), 12));
    // Saves over the first icon with a larger, blue one: 700 px must be brought down to 512, and
    // the blue centre shows that the second save replaced the first.
    ASSERT_TRUE(icons.saveIcon(filled(Qt::blue, 700), 12));
    const QImage saved(icons.fullPath(12));
    EXPECT_EQ(saved.size(), QSize(512, 512));
    EXPECT_EQ(centre(saved), QColor(Qt::blue));
    EXPECT_EQ(QDir(icons.iconPath()).entryList(QDir::Files), QStringList {"12.png"}); // no temporary left

    ASSERT_TRUE(icons.deleteIcon(12));
    EXPECT_FALSE(QFileInfo::exists(icons.fullPath(12)));
    // The file is already gone, so a second deletion reports false.
    EXPECT_FALSE(icons.deleteIcon(12));
    // A null image has nothing to save and is refused.
    EXPECT_FALSE(icons.saveIcon(QImage(), 13));
}

TEST(Icons, ChoosesEachGridActionsIconWhenItIsFirstShown)
{
    GridTestHome grid;
    writeBundleAction("Painter", Qt::green);
    Icons& icons = Icons::sharedIcons();
    const QString folder = grid.home().home() + "/Folder";
    QDir().mkpath(folder);

    const qint64 bundleDefault = storeAction("Painter", "Painter", {});
    // The last argument marks the icon as the user's own, so the saved file must win over the
    // bundle's picture.
    const qint64 bundleCustom = storeAction("Painter custom", "Painter", {}, false);
    const qint64 folderItem = storeAction("Folder", "Move Files", {{"path", folder}});
    // The parent folder exists but "gone" was never made, so this row points to a missing folder.
    const qint64 goneFolder = storeAction("Gone", "Move Files", {{"path", folder + "/gone"}});
    const qint64 uninstalled = storeAction("Old", "No Longer Installed", {});
    const qint64 uninstalledCached = storeAction("Old cached", "No Longer Installed", {});

    // Reading the grid decodes nothing: files written after the read are what the icons show.
    const QList<GridActionPtr> actions = GridDatabase::sharedGridDatabase().getAllActions();
    // The gone folder and one of the two uninstalled actions are left out, to see what is shown
    // when no file was saved.
    for (const qint64 id : {bundleDefault, bundleCustom, folderItem, uninstalledCached})
        ASSERT_TRUE(icons.saveIcon(filled(Qt::blue), id));
    QHash<qint64, QImage> shown;
    // The first request for each picture, made after the files were written; had the read above
    // loaded them, the blue ones would be absent.
    for (const GridActionPtr& action : actions)
        shown.insert(action->aId(), action->icon());

    EXPECT_EQ(centre(shown.value(bundleDefault)), QColor(Qt::green)); // the bundle's icon.png wins over a cached file
    EXPECT_EQ(centre(shown.value(bundleCustom)), QColor(Qt::blue));
    EXPECT_EQ(centre(shown.value(folderItem)), QColor(Qt::blue));
    // With neither an installed action nor a saved file there is no picture at all; the row below
    // has a file and shows it.
    EXPECT_TRUE(shown.value(uninstalled).isNull());
    EXPECT_EQ(centre(shown.value(uninstalledCached)), QColor(Qt::blue));
    const ActionFilePtr moveFiles = ActionFileParser::sharedActionFileParser().getActionWithType("Move Files");
    ASSERT_TRUE(moveFiles);
    EXPECT_EQ(shown.value(goneFolder), moveFiles->icon()); // a deleted folder shows its action's icon
}

// The side of the small copy on disk; 0 when there is none.
int copySide(const Icons& icons, qint64 actionId)
{
    // The copies are square, so the width alone gives the side.
    return QFileInfo::exists(icons.shownCopyPath(actionId)) ? QImage(icons.shownCopyPath(actionId)).width() : 0;
}

// The grid reads each icon from a small copy at the size it draws, made from the 512 px file when
// first needed and again when the size or the icon changes; it goes with the icon.
TEST(Icons, TheSmallCopyOfAnIconFollowsItsSizeAndItsPicture)
{
    GridTestHome grid;
    Icons& icons = Icons::sharedIcons();
    constexpr qint64 kId = 7;
    ASSERT_TRUE(icons.saveIcon(filled(Qt::red, 512), kId));
    EXPECT_EQ(icons.shownCopyPath(kId), grid.home().supportFolder() + "/Icons/Shown/7.png");

    // Each step starts from the files the one before it left: a copy at 82, then one at 40, then a
    // new picture, then none.
    const struct
    {
        const char* step;
        std::function<void()> before;
        int side;
        QColor shown; // invalid: no picture
        // The side the copy on disk must have after the step, or 0 if there must be none.
        int copySide;
    } steps[] = {
        {"first needed", [] {}, 82, Qt::red, 82},
        {"read from the copy",
         [&] {
             // A copy made from the file as it is bears its time.
             const QDateTime madeFrom = QFileInfo(icons.fullPath(kId)).lastModified();
             // A blue copy beside a red 512 px file: blue in the result proves that the copy was
             // read and not made again.
             ASSERT_TRUE(filled(Qt::blue, 82).save(icons.shownCopyPath(kId)));
             QFile copy(icons.shownCopyPath(kId));
             ASSERT_TRUE(copy.open(QIODevice::ReadWrite));
             // Set after the save, because writing the file gives it the current time, and a copy
             // whose time differs from the icon's would be made anew.
             ASSERT_TRUE(copy.setFileTime(madeFrom, QFileDevice::FileModificationTime));
         },
         82, Qt::blue, 82},
        {"another size", [] {}, 40, Qt::red, 40},
        {"a new icon saved",
         [&] {
             ASSERT_TRUE(icons.saveIcon(filled(Qt::green), kId));
             // saveIcon drops the old copy at once; the next request makes the new one.
             EXPECT_EQ(copySide(icons, kId), 0);
         },
         40, Qt::green, 40},
        {"the file replaced by another program, with an older time",
         [&] {
             // Written past saveIcon, so the old green copy stays on disk and only the file's time
             // can give the change away.
             ASSERT_TRUE(filled(Qt::yellow, 512).save(icons.fullPath(kId)));
             QFile file(icons.fullPath(kId));
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             // The time is moved a minute back, so a check for "newer than the copy" would miss
             // this change; any difference has to count.
             ASSERT_TRUE(
                 file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
         },
         40, Qt::yellow, 40},
        {"deleted",
         [&] {
             ASSERT_TRUE(icons.deleteIcon(kId));
             EXPECT_EQ(copySide(icons, kId), 0);
         },
         40, QColor(), 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        step.before();
        // Only a picture made anew decodes the 512 px file, which the grid's closing frees memory after.
        const bool readsCopy = icons.hasShownCopy(kId, step.side);
        const quint64 decodedBefore = icons.largePicturesDecoded();
        const QImage shown = icons.shownIcon(kId, step.side);
        // The counter only grows, so the difference is what this one call decoded. The first step
        // expects 1, the second 0 because the copy serves, and the deleted step 0 because there is
        // no file to decode.
        EXPECT_EQ(icons.largePicturesDecoded() - decodedBefore, readsCopy || !step.shown.isValid() ? 0U : 1U);
        if (step.shown.isValid()) {
            EXPECT_EQ(shown.size(), QSize(step.side, step.side));
            EXPECT_EQ(centre(shown), step.shown);
        } else {
            EXPECT_TRUE(shown.isNull());
        }
        EXPECT_EQ(copySide(icons, kId), step.copySide);
        // After the deletion the side is 0, which is not 40, so no copy may be reported.
        EXPECT_EQ(icons.hasShownCopy(kId, step.side), step.copySide == step.side);
    }
}

// Icons, and the small copies the grid draws, are the user's alone like the folder that holds them.
TEST(Icons, IconsAndTheirSmallCopiesAreTheUsersAlone)
{
    GridTestHome grid;
    Icons& icons = Icons::sharedIcons();
    ASSERT_TRUE(icons.saveIcon(filled(Qt::red, 512), 9));
    ASSERT_FALSE(icons.shownIcon(9, 82).isNull());
    // Makes sure the copy is there before modes are read; otherwise a missing file would only show
    // up as a mode of -1.
    ASSERT_TRUE(waitFor([&] { return QFile::exists(icons.shownCopyPath(9)); }));
    const QString folder = grid.home().supportFolder() + "/Icons";
    // Folders need the execute bit to be entered, hence 0700 for them and 0600 for the pictures.
    const struct
    {
        QString path;
        int mode;
    } entries[] = {
        {folder, 0700},
        {folder + "/9.png", 0600},
        {folder + "/Shown", 0700},
        {icons.shownCopyPath(9), 0600},
    };
    for (const auto& entry : entries)
        EXPECT_EQ(modeOf(entry.path), entry.mode) << entry.path.toStdString();
}

TEST(Icons, RefreshingRedrawsOnlyDefaultIcons)
{
    GridTestHome grid;
    writeBundleAction("Painter", Qt::green);
    int rebuilds = 0;
    EngineHooks::shared().grid.prepareGrid.set([&] { ++rebuilds; });
    Icons& icons = Icons::sharedIcons();
    const qint64 defaultIcon = storeAction("Painter", "Painter", {});
    const qint64 customIcon = storeAction("Painter custom", "Painter", {}, false);
    // Both rows start with a blue file while the bundle's picture is green, so the colour
    // afterwards shows which file was rewritten.
    icons.saveIcon(filled(Qt::blue), defaultIcon);
    icons.saveIcon(filled(Qt::blue), customIcon);

    GridAction::updateOutdatedActionIcons();

    // Read straight from disk, since the refresh must change the stored file and not just what is
    // drawn.
    EXPECT_EQ(centre(QImage(icons.fullPath(defaultIcon))), QColor(Qt::green));
    EXPECT_EQ(centre(QImage(icons.fullPath(customIcon))), QColor(Qt::blue));
    // One rebuild for the whole refresh, not one for each icon.
    EXPECT_EQ(rebuilds, 1);
}

} // namespace
