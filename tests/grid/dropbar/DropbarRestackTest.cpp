/*
 * Checks how stacks are separated and combined, judged by the list left in the settings. The tests
 * write stack dictionaries straight into the user defaults, reload them with prepareDropbar, run
 * the restacker and read the result back as one-line descriptions. The last two tests hold back
 * the thumbnails, so that stacks can be removed between the request for a picture and its arrival.
 * The uuid ties a picture to its stack there, because ids follow positions and shift with each
 * removal and reload.
 */
#include "DropbarTestEnvironment.h"
#include "engine/bookmarks/URLBookmarks.h"
#include "grid/dropbar/DropbarKeys.h"
#include "grid/dropbar/DropbarRestacker.h"
#include "grid/dropbar/DropbarSavedText.h"
#include "grid/dropbar/DropbarStacks.h"
#include "grid/dropbar/DropbarThumbnails.h"
#include "platform/os/DirectoryLocations.h"
#include "platform/os/UserDefaults.h"
#include "support/WaitFor.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <functional>

using namespace DropbarKeys;

namespace {

// Also writes the saved copy to disk, so the item's path leads to a real file.
QVariantMap text(const QString& string)
{
    return DropbarStacks::textItem(string, DropbarSavedText::createTextFileForString(string));
}
// Each call draws a fresh uuid, which lets a test tell new stacks from the ones it stored. An
// empty name leaves the key out, so this helper cannot build a stack whose name is the empty
// string.
QVariantMap stackOf(const QString& title, const QVariantList& items, bool locked = false, const QString& name = {})
{
    QVariantMap stack {{kItems, items}, {kTitle, title}, {kLocked, locked}, {kUuid, UUIDGenerator::uuid()}};
    if (!name.isEmpty())
        stack.insert(kName, name);
    return stack;
}

class DropbarRestackTest : public DropbarTest
{
protected:
    QVariantMap file(const QString& name)
    {
        return DropbarStacks::fileItem(URLBookmarks::getBookmarkData(url(desktopFile(name))));
    }
    // A file that was parked and then deleted.
    QVariantMap goneFile(const QString& name)
    {
        // The bookmark has to be made while the file still exists; the item then outlives the file
        // and no longer resolves to it.
        const QVariantMap item = file(name);
        QFile::remove(m_home.home() + "/Desktop/" + name);
        return item;
    }
    // Replaces the whole stored list and reloads, after which the first stack has the id
    // kDropBarId + 1. A failed ASSERT in here leaves only this helper, not the calling test.
    void store(const QVariantList& stacks)
    {
        ASSERT_TRUE(UserDefaults::standardUserDefaults().setValue(kDropBars, stacks));
        dropbar().prepareDropbar(false);
    }
    // A stored stack in one line: title, its items (file names, quoted texts), lock and name.
    static QString describe(const QVariantMap& stack)
    {
        QStringList items;
        for (const QVariant& item : DropbarStacks::items(stack)) {
            const QVariantMap fields = item.toMap();
            if (DropbarStacks::isFileItem(item)) {
                const QUrl url = URLBookmarks::urlFromBookmark(fields.value(kData).toByteArray());
                // A bookmark whose file is gone gives an empty URL, shown as "?".
                items.append(url.isEmpty() ? "?" : QFileInfo(url.toLocalFile()).fileName());
            } else {
                items.append('"' + fields.value(kString).toString() + '"');
            }
        }
        // Text stacks have an empty title, so their lines begin with a space, as in ` {"hi"}`.
        QString line = stack.value(kTitle).toString() + " {" + items.join(", ") + "}";
        if (DropbarStacks::isLocked(stack))
            line += " locked";
        if (DropbarStacks::hasName(stack))
            line += " named " + stack.value(kName).toString();
        return line;
    }
    QStringList storedDescriptions() const
    {
        QStringList lines;
        for (const QVariant& stored : storedStacks())
            lines.append(describe(stored.toMap()));
        return lines;
    }
    static bool hasThumbnailFile(const QString& uuid)
    {
        return QFile::exists(DropbarThumbnails::thumbnailsDirectory() + "/" + uuid + ".png");
    }
};

// The table row takes the fixture by reference while the fixture is parameterised on the row, so
// one of the two must be declared ahead.
class RestackCases;

struct RestackCase
{
    const char* label;
    // A function and not a ready list, because the files and bookmarks can be made only inside a
    // running fixture, whereas the table is built before any test runs.
    std::function<QVariantList(RestackCases&)> stacks;
    // 0 combines all stacks; else the position of the stack to separate.
    int separated;
    QStringList expected;
};

// file() and goneFile() are protected in the base, and the lambdas of the table stand outside the
// class, hence the public wrappers.
class RestackCases : public DropbarRestackTest, public ::testing::WithParamInterface<RestackCase>
{
public:
    // Builders reached from the table.
    QVariantMap f(const QString& name) { return file(name); }
    QVariantMap gone(const QString& name) { return goneFile(name); }
};

TEST_P(RestackCases, GivesTheStacks)
{
    const RestackCase& c = GetParam();
    // Kept after storing, since the uuids in it are compared with the result further down.
    const QVariantList stacks = c.stacks(*this);
    store(stacks);
    if (c.separated == 0)
        dropbar().restacker().combineAllItemsToStack();
    else
        dropbar().restacker().seperateDropbarItemsWithaId(GridAction::kDropBarId + c.separated);
    EXPECT_EQ(storedDescriptions(), c.expected) << c.label;

    // Every new file stack gets its picture, kept by its uuid.
    for (const QVariant& stored : storedStacks()) {
        // A stack counts as new when its uuid is in none of the input stacks. The empty entry put
        // in front moves the inputs to positions 1 and up, in line with their ids.
        const QVariantMap stack = stored.toMap();
        const bool isNew
            = DropbarStacks::indexWithUuid(QVariantList {QVariant()} + stacks, DropbarStacks::uuid(stack)) < 0;
        // Stacks of texts alone have no file to picture and are skipped. The thumbnail file may
        // appear later than the stack, so its presence is waited for.
        if (isNew && !DropbarStacks::resolvableFileUrls(stack).isEmpty()) {
            EXPECT_TRUE(waitFor([&] { return hasThumbnailFile(DropbarStacks::uuid(stack)); }))
                << describe(stack).toStdString();
        }
    }
}

using S = RestackCases;
const RestackCase kRestackCases[] = {
    {"a named locked stack of three files separates into three named locked stacks in its place",
     [](S& t) {
         // Position 2 of three is separated: its files take positions 2 to 4, and the text stack
         // behind moves from 3 to 5. Each part inherits both lock and name.
         return QVariantList {stackOf("x.txt", {t.f("x.txt")}),
                              stackOf("a.txt", {t.f("a.txt"), t.f("b.txt"), t.f("c.txt")}, true, "Taxes"),
                              stackOf("", {text("y")})};
     },
     2,
     {"x.txt {x.txt}", "a.txt {a.txt} locked named Taxes", "b.txt {b.txt} locked named Taxes",
      "c.txt {c.txt} locked named Taxes", " {\"y\"}"}},
    {"a stack of a file and a text separates into a file stack and a text stack",
     [](S& t) {
         return QVariantList {stackOf("a.txt", {t.f("a.txt"), text("hi")})};
     },
     1,
     {"a.txt {a.txt}", " {\"hi\"}"}},
    {"files that are gone are dropped when separating",
     [](S& t) {
         // Just one file resolves, so one stack comes out and no "?" item is carried along.
         return QVariantList {stackOf("a.txt", {t.f("a.txt"), t.gone("b.txt")})};
     },
     1,
     {"a.txt {a.txt}"}},
    {"a stack with nothing left to separate stays as it is",
     [](S& t) {
         // Neither file resolves, so separating would leave no stack at all; the stored one is
         // kept, lock included.
         return QVariantList {stackOf("a.txt", {t.gone("a.txt"), t.gone("b.txt")}, true)};
     },
     1,
     {"a.txt {?, ?} locked"}},
    {"a file stack and a text stack combine into Combined Stack and one unnamed text stack",
     [](S& t) {
         // The name "Work" is not carried over to the combined stack.
         return QVariantList {stackOf("a.txt", {t.f("a.txt"), t.f("b.txt")}, false, "Work"), stackOf("", {text("hi")})};
     },
     0,
     {"Combined Stack {a.txt, b.txt}", " {\"hi\"}"}},
    {"one locked stack locks both combined stacks",
     [](S& t) {
         // The list starts with a text, yet the combined file stack comes out first. One lock
         // among the four stacks is enough to lock both results, and the name "N" is lost.
         return QVariantList {stackOf("", {text("one")}), stackOf("a.txt", {t.f("a.txt")}, false, "N"),
                              stackOf("", {text("two")}, true), stackOf("b.txt", {t.f("b.txt")})};
     },
     0,
     {"Combined Stack {a.txt, b.txt} locked", " {\"one\", \"two\"} locked"}},
    {"text stacks alone combine into one text stack",
     [](S&) {
         // Without any file there is no Combined Stack, and the texts keep their order.
         return QVariantList {stackOf("", {text("one")}), stackOf("", {text("two")})};
     },
     0,
     {" {\"one\", \"two\"}"}},
    {"a single stack is not combined",
     [](S& t) { return QVariantList {stackOf("a.txt", {t.f("a.txt")}, false, "Mine")}; },
     0,
     {"a.txt {a.txt} named Mine"}},
};

INSTANTIATE_TEST_SUITE_P(Restacking, RestackCases, ::testing::ValuesIn(kRestackCases));

// Separating replaces the stored stack by new ones that refer to the same saved files, so dropping
// the old stack must not delete those files.
TEST_F(DropbarRestackTest, SeparatedTextsKeepTheirSavedCopies)
{
    const QVariantMap first = text("first");
    const QVariantMap second = text("second");
    store({stackOf("", {first, second})});
    dropbar().restacker().seperateDropbarItemsWithaId(GridAction::kDropBarId + 1);
    ASSERT_EQ(storedDescriptions(), QStringList({" {\"first\"}", " {\"second\"}"}));
    for (const QVariant& stored : storedStacks()) {
        const QString path = DropbarStacks::items(stored.toMap()).first().toMap().value(kPath).toString();
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    }
}

// A removal (as `qb remove` makes it) while the new stacks' thumbnails are still being made: every
// thumbnail that arrives lands on its own stack, and none on a stack that is gone.
TEST_F(DropbarRestackTest, ARemovalDuringTheThumbnailsLeavesEachThumbnailOnItsOwnStack)
{
    store({stackOf("x.txt", {file("x.txt")}), stackOf("a.txt", {file("a.txt"), file("b.txt"), file("c.txt")}),
           stackOf("y.txt", {file("y.txt")})});
    // Holding starts before the separation, so that its requests are caught: one for each of the
    // three files.
    thumbnails().setHolding(true);
    dropbar().restacker().seperateDropbarItemsWithaId(GridAction::kDropBarId + 2);
    ASSERT_EQ(thumbnails().held().size(), 3u);
    // Taken before the removals to keep the uuids: x is at index 0, a, b and c at 1 to 3, and y at
    // 4.
    const QVariantList separated = storedStacks();
    ASSERT_EQ(separated.size(), 5);

    // "qb remove 1" and then the separated "b.txt", by the ids the reloaded list gives them.
    dropbar().removeItems(GridAction::kDropBarId + 1, true);
    // The reload renumbers the stacks. With x gone, a has position 1 and b position 2, which is
    // what the next removal relies on.
    dropbar().prepareDropbar(false);
    dropbar().removeItems(GridAction::kDropBarId + 2, true);
    dropbar().prepareDropbar(false);
    ASSERT_EQ(storedDescriptions(), QStringList({"a.txt {a.txt}", "c.txt {c.txt}", "y.txt {y.txt}"}));

    // Finished from last to first, so the pictures arrive in another order than they were asked
    // for. Counting down also keeps the remaining indexes valid if finish() takes an entry out of
    // the list.
    for (std::size_t held = thumbnails().held().size(); held > 0; --held)
        thumbnails().finish(held - 1);
    const QString a = DropbarStacks::uuid(separated.at(1).toMap());
    const QString b = DropbarStacks::uuid(separated.at(2).toMap());
    const QString c = DropbarStacks::uuid(separated.at(3).toMap());
    // The wait comes before the check on b, because right after finish() a missing file could
    // merely mean that it was not written yet. The picture of a arrives last, after that of b.
    EXPECT_TRUE(waitFor([&] { return hasThumbnailFile(a) && hasThumbnailFile(c); }));
    EXPECT_FALSE(hasThumbnailFile(b));
    // Each picture shows one file: its own.
    EXPECT_EQ(QImage(DropbarThumbnails::thumbnailsDirectory() + "/" + a + ".png").width(), 1);
}

// Combining asks for a single picture. The uuid is noted while the stack is still stored, since it
// is the only way to look for a stray file once the stack has been removed.
TEST_F(DropbarRestackTest, RemovingTheCombinedStackBeforeItsThumbnailLeavesNoThumbnail)
{
    store({stackOf("a.txt", {file("a.txt")}), stackOf("b.txt", {file("b.txt")})});
    thumbnails().setHolding(true);
    dropbar().restacker().combineAllItemsToStack();
    ASSERT_EQ(thumbnails().held().size(), 1u);
    const QString combined = DropbarStacks::uuid(storedStacks().first().toMap());

    dropbar().removeItems(GridAction::kDropBarId + 1, true);
    thumbnails().finish(0);
    EXPECT_TRUE(storedStacks().isEmpty());
    // Thumbnail files are written one after another in the order asked: once a later stack's file is
    // there, a file for the removed stack would be there too.
    thumbnails().setHolding(false);
    ASSERT_TRUE(addAndWait({url(desktopFile("c.txt"))}));
    ASSERT_EQ(storedStacks().size(), 1);
    const QString later = DropbarStacks::uuid(storedStacks().first().toMap());
    ASSERT_TRUE(waitFor([&] { return hasThumbnailFile(later); }));
    EXPECT_FALSE(hasThumbnailFile(combined));
}

} // namespace
