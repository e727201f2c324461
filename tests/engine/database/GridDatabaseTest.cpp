/*
 * Exercises GridDatabase against a real file in a fresh GridTestHome: storing, reading, updating,
 * ordering, deleting and refusing actions, and running plain queries. Each test gets its own home,
 * so row counts start from zero and no test depends on another. Actions go in as dictionaries from
 * GridTestHome::actionDict plus a map of option values, and come back as GridAction objects that
 * carry those values.
 */
#include "engine/database/GridDatabase.h"

#include "GridTestHome.h"
#include "engine/gridaction/GridAction.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Texts that would change the SQL if they were ever spliced into it.
const QString kHostileTexts[] = {
    QStringLiteral("O'Brien's \"uploads\""),
    QStringLiteral("x'); DROP TABLE actions; --"),
    QStringLiteral("a;b;c; DELETE FROM action_variables"),
    QStringLiteral("\" OR 1=1 --"),
    QStringLiteral("ünï©ødé ✓"),
};

// A table name cannot be bound as a parameter, so it is joined into the text; the callers pass
// literals. A result without rows reads as 0.
qint64 countRows(GridDatabase& database, const QString& table)
{
    return database.runQuery("SELECT COUNT(*) AS n FROM " + table).rows.value(0).value("n").toLongLong();
}

// Each text serves as name, type, option value and option key at once, so all four ways into the
// tables meet quotes, semicolons and non-ASCII letters.
TEST(GridDatabase, StoresAndReadsOptionValuesOfEveryKind)
{
    GridTestHome grid;
    GridDatabase& database = grid.database();
    // Split so that the escape ends at 01: "\x01b" would read as one byte.
    static constexpr char kBlobBytes[] = "\x00\x01"
                                         "bookmark\xff'\";";
    // The length is given because the first byte is zero, where a plain C string would end.
    // Subtracting 1 drops the terminator: 2 bytes, 8 of "bookmark" and 4 more make 14.
    const QByteArray blob(kBlobBytes, sizeof kBlobBytes - 1);
    ASSERT_EQ(blob.size(), 14);

    for (const QString& text : kHostileTexts) {
        // One value each of text, integer and bytes, and a fourth whose key is the text under
        // test.
        const QVariantMap values {{"path", text}, {"port", qint64(2222)}, {"bookmark", blob}, {text, "key itself"}};
        const std::optional<qint64> id = database.addAction(GridTestHome::actionDict(text, text), values);
        ASSERT_TRUE(id) << text.toStdString();

        const GridActionPtr byName = database.getGridActionWithName(text);
        ASSERT_TRUE(byName) << text.toStdString();
        EXPECT_EQ(byName->aId(), *id);
        EXPECT_EQ(byName->type(), text);
        // Each text is stored as a type just once, so looking up by type must lead to the same row
        // as looking up by name.
        EXPECT_EQ(database.getGridActionWithType(text)->aId(), *id);

        const QVariantMap read = byName->extraVariables();
        // The type is compared as well as the value, since QVariant converts freely: a port that
        // came back as the text "2222" would still pass toLongLong().
        EXPECT_EQ(read.value("path").typeId(), QMetaType::QString);
        EXPECT_EQ(read.value("path").toString(), text);
        EXPECT_EQ(read.value("port").typeId(), QMetaType::LongLong);
        EXPECT_EQ(read.value("port").toLongLong(), 2222);
        EXPECT_EQ(read.value("bookmark").typeId(), QMetaType::QByteArray);
        EXPECT_EQ(read.value("bookmark").toByteArray(), blob);
        EXPECT_EQ(read.value(text).toString(), "key itself");

        // The same text bound to both placeholders must match its own row and no other.
        const QueryResult queried
            = database.runQuery("SELECT id FROM actions WHERE name = (?) AND type = (?)", {text, text});
        ASSERT_TRUE(queried.ok());
        EXPECT_EQ(queried.rows.size(), 1);
    }
    // Five texts give 5 actions and 4 × 5 = 20 option rows. Had one of the texts run as SQL, the
    // DROP or DELETE in it would upset these counts.
    EXPECT_EQ(countRows(database, "actions"), std::size(kHostileTexts));
    EXPECT_EQ(countRows(database, "action_variables"), 4 * std::size(kHostileTexts));
}

// The update changes the row's columns and swaps its whole set of option values, rather than
// merging the new ones in.
TEST(GridDatabase, UpdatesRowsAndReplacesTheirOptionValues)
{
    GridTestHome grid;
    GridDatabase& database = grid.database();
    const qint64 id = *database.addAction(GridTestHome::actionDict("Old", "SFTP Upload", 3),
                                          {{"server", "old.example"}, {"username", "alice"}});

    QVariantMap dict = GridTestHome::actionDict("New", "SFTP Upload", 5);
    // The id tells updateAction which row to change; actionDict does not set one.
    dict.insert("id", id);
    dict.insert("services_key", "N");
    dict.insert("bundled_icon", "sftp");
    dict.insert("using_default_icon", 0);
    ASSERT_TRUE(database.updateAction(dict, {{"server", "new.example"}}));

    const GridActionPtr action = database.getGridActionWithId(id);
    ASSERT_TRUE(action);
    EXPECT_EQ(action->name(), "New");
    EXPECT_EQ(action->servicesKey(), "N");
    EXPECT_EQ(action->bundledIcon(), "sftp");
    EXPECT_EQ(action->position(), 5);
    EXPECT_FALSE(action->usingDefaultIcon());
    // Comparing the whole map proves that "username", stored at first and left out of the update,
    // is gone.
    EXPECT_EQ(action->extraVariables(), (QVariantMap {{"server", "new.example"}}));
}

TEST(GridDatabase, ReadsCategoriesInPositionOrderWithTheirOwnValues)
{
    GridTestHome grid;
    GridDatabase& database = grid.database();
    QVariantMap folder = GridTestHome::actionDict("Folder", "Move Files", 0);
    // actionDict puts a row in category 2, so this one is moved to category 1 to show that the
    // categories stay apart.
    folder.insert("category_id", 1);
    database.addAction(folder, {{"path", "/tmp"}});
    // Added before "First" but with the higher position, so insertion order and position order
    // disagree and the test can tell them apart.
    database.addAction(GridTestHome::actionDict("Second", "A", 1), {{"n", "2"}});
    database.addAction(GridTestHome::actionDict("First", "A", 0), {{"n", "1"}});

    // Starts false so that a true value can only come from the call.
    bool ok = false;
    const QList<GridActionPtr> actions = database.getActionsForCategory(2, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions.at(0)->name(), "First");
    EXPECT_EQ(actions.at(0)->extraVariables().value("n").toString(), "1");
    EXPECT_EQ(actions.at(1)->extraVariables().value("n").toString(), "2");
    EXPECT_EQ(database.getAllActions().size(), 3);
    // The names alone, in the same order as the whole rows.
    EXPECT_EQ(database.getAllActionNames(&ok), QStringList({"Folder", "First", "Second"}));
    EXPECT_TRUE(ok);
    QStringList names;
    for (const GridActionPtr& action : database.getAllActions())
        names.append(action->name());
    EXPECT_EQ(database.getAllActionNames(), names);
    EXPECT_EQ(database.getNumActionsForCategoryId(1), 1);
    EXPECT_EQ(database.getNumActionsForCategoryId(2), 2);
    EXPECT_TRUE(database.hasAddedActionWithType("A"));
    EXPECT_FALSE(database.hasAddedActionWithType("Move Files")); // category 1 does not count
    // Of two rows of one type, the first the table gives.
    EXPECT_EQ(database.getGridActionWithType("A")->name(), "Second");
}

// SQLite normally keeps the pages of deleted rows in the file for reuse, so a smaller file shows
// that deleting also gives the space back.
TEST(GridDatabase, DeletingRemovesOptionValuesAndShrinksTheFile)
{
    GridTestHome grid;
    GridDatabase& database = grid.database();
    const QByteArray large(512 * 1024, 'x');
    const qint64 id = *database.addAction(GridTestHome::actionDict("Big", "A"), {{"data", large}});
    // Measured while the value is still stored, as the figure the later size is held against.
    const qint64 sizeWithAction = QFileInfo(grid.databasePath()).size();
    const GridActionPtr action = database.getGridActionWithId(id);

    ASSERT_TRUE(database.deleteAction(*action));

    bool ok = false;
    // A null action with ok set to true means that the query worked and found no row, which is
    // different from a failed read.
    EXPECT_EQ(database.getGridActionWithId(id, &ok), nullptr);
    EXPECT_TRUE(ok);
    EXPECT_EQ(countRows(database, "action_variables"), 0);
    // The value takes 524288 bytes, and the file must shrink by more than half of that, 262144.
    // The margin leaves room for whatever else the file holds.
    EXPECT_LT(QFileInfo(grid.databasePath()).size(), sizeWithAction - qint64(large.size()) / 2);
}

// Covers a special category, an empty type, the reserved Add to Grid id and a Drop Bar stack. Each
// must be turned down without touching the one ordinary row stored first.
TEST(GridDatabase, RefusesRowsThatNoGridActionMayHave)
{
    GridTestHome grid;
    GridDatabase& database = grid.database();
    const qint64 stored = *database.addAction(GridTestHome::actionDict("Kept", "A"), {{"k", "v"}});

    QVariantMap special = GridTestHome::actionDict("Drop Bar", "Drop Bar Files");
    special.insert("category_id", 3);
    EXPECT_FALSE(database.addAction(special, {}));
    QVariantMap noType = GridTestHome::actionDict("No type", "");
    EXPECT_FALSE(database.addAction(noType, {}));
    QVariantMap addToGrid = GridTestHome::actionDict("Add to Grid", "A");
    addToGrid.insert("id", GridAction::kAddToGridId);
    EXPECT_FALSE(database.updateAction(addToGrid, {}));

    // Built in memory and never stored, so the refusal has to come from what the object says about
    // itself.
    GridAction stack;
    stack.setAId(GridAction::kDropBarId + 1);
    stack.setCategory(GridAction::kSpecialItemsCategory);
    stack.setType(GridAction::kDropBarFilesType);
    EXPECT_FALSE(database.deleteAction(stack));

    EXPECT_EQ(countRows(database, "actions"), 1);
    EXPECT_EQ(database.getGridActionWithId(stored)->extraVariables().value("k").toString(), "v");
}

// Text after the first statement makes the whole query fail, and so does a placeholder that has no
// value.
TEST(GridDatabase, RunsOneStatementAtATime)
{
    GridTestHome grid;
    GridDatabase& database = grid.database();

    const QueryResult result = database.runQuery("SELECT 1; DROP TABLE actions");
    EXPECT_FALSE(result.ok());
    EXPECT_FALSE(database.runQuery("SELECT id FROM actions WHERE services_key = (?)", {}).ok());
    // Counting the table's rows succeeds only if the DROP above did not run.
    EXPECT_TRUE(database.runQuery("SELECT COUNT(*) FROM actions").ok());
}

} // namespace
