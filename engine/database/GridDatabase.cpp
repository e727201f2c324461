/*
 * Stores the grid's actions and their option values in a SQLite file, and creates, migrates and
 * recreates that file. loadDatabase() comes first: it copies in the initial database if none
 * exists, opens it and migrates it. Most reads go through execute(), which first retries a
 * migration that an earlier lock held up, and rows are then joined with their option values into
 * grid actions. Writes that touch both tables run inside inTransaction(), so an action and its
 * options change together or not at all. Many readers take an optional ok flag that tells a failed
 * read from an empty result.
 */
#include "GridDatabase.h"

#include "engine/EngineHooks.h"
#include "engine/catalogue/ActionFileParser.h"
#include "engine/database/ActionRowValidator.h"
#include "engine/database/DamagedDatabaseDialog.h"
#include "engine/database/DamagedDatabaseFiles.h"
#include "engine/database/GridDatabaseMigration.h"
#include "engine/gridaction/GridAction.h"
#include "platform/core/Logging.h"
#include "platform/os/DirectoryLocations.h"
#include "platform/os/ResourceLocations.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

const QString kInitialDatabaseResource = QStringLiteral("Actions.qbdb");
// Present from the moment a new database takes its name until its first-launch work is stored.
const QString kFirstLaunchPendingTable = QStringLiteral("first_launch_pending");
const QString kSelectActions = QStringLiteral("SELECT * FROM actions");
const QString kSelectVariables
    = QStringLiteral("SELECT action_id, variable_name, variable_value, variable_value_blob FROM action_variables");

// The catalogue asks the shared database through this, so it never holds a database that a test replaced.
class SharedGridMembership : public GridMembership
{
public:
    bool hasAddedActionWithType(const QString& type) const override
    {
        return GridDatabase::sharedGridDatabase().hasAddedActionWithType(type);
    }
};

void setOk(bool* ok, bool value)
{
    if (ok)
        *ok = value;
}

} // namespace

std::unique_ptr<GridDatabase> GridDatabase::makeShared()
{
    // Static because the parser is given only a pointer to it and may use it for as long as the
    // program runs.
    static SharedGridMembership membership;
    ActionFileParser::sharedActionFileParser().setGridMembership(&membership);
    return std::make_unique<GridDatabase>(DirectoryLocations::gridDatabasePath());
}

GridDatabase::GridDatabase(const QString& dbPath, int busyTimeoutMs)
    : m_dbPath(dbPath)
    , m_busyTimeoutMs(busyTimeoutMs)
{
    // Grid actions are stored in whichever database is shared when they ask, a test's replacement
    // included; every database made names it, so it is known before any grid action is stored.
    GridAction::setStore([]() -> GridActionStore& { return sharedGridDatabase(); });
}

bool GridDatabase::dbExists() const
{
    return QFileInfo::exists(m_dbPath);
}

// The copy is marked as waiting for its first-launch grid actions before it takes the database's
// name, so a database at that name is either marked or finished, whenever the process is killed.
bool GridDatabase::copyInInitalDb()
{
    const QString resource = ResourceLocations::resourcePath(kInitialDatabaseResource);
    const QString staged = m_dbPath + QStringLiteral(".new");
    // A journal left by a killed earlier try would be rolled back into the fresh copy.
    QFile::remove(staged + QStringLiteral("-journal"));
    QFile source(resource);
    QFile target(staged);
    QString error;
    // From here an empty error text means success so far; each later step runs only while it stays
    // empty.
    if (resource.isEmpty() || !source.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("The resource %1 cannot be read").arg(kInitialDatabaseResource);
    } else if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate) || target.write(source.readAll()) < 0
               || !target.flush()) {
        error = target.errorString();
    } else {
        target.close();
        // The installed resource may be read-only; the user's copy must be writable by the user alone.
        QFile::setPermissions(staged, QFile::ReadOwner | QFile::WriteOwner);
        // Done while the file still has its temporary name; after the rename a kill could leave an
        // unmarked database without its first grid actions.
        error = markFirstLaunchPending(staged);
    }
    // Both names are in one folder, so the rename happens in a single step and nobody sees a
    // half-written database under the final name.
    if (error.isEmpty()
        && ::rename(QFile::encodeName(staged).constData(), QFile::encodeName(m_dbPath).constData()) != 0)
        error = QString::fromLocal8Bit(std::strerror(errno));
    if (!error.isEmpty()) {
        QFile::remove(staged);
        qCWarning(lcEngine).noquote() << QStringLiteral("Error creating intial actions database: %1").arg(error);
        return false;
    }
    return true;
}

// Works through a connection of its own, since m_db belongs to the final path. Returns an empty
// text on success, otherwise the message of the step that failed.
QString GridDatabase::markFirstLaunchPending(const QString& path) const
{
    SqliteConnection staged;
    QueryResult result = staged.open(path, m_busyTimeoutMs);
    if (result.ok())
        result = staged.execute(QStringLiteral("CREATE TABLE %1 (created TEXT)").arg(kFirstLaunchPendingTable));
    return result.ok() ? QString() : result.errorMessage;
}

bool GridDatabase::isFirstLaunchPending()
{
    const QueryResult result = execute(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"),
                                       {kFirstLaunchPendingTable});
    return result.ok() && !result.rows.isEmpty();
}

// Does nothing when the marker table is absent, so it may be called on every start.
bool GridDatabase::completeFirstLaunch(FirstLaunchWork work)
{
    if (!isFirstLaunchPending())
        return true;
    // The new grid actions and the removal of the marker are committed together. If the process
    // dies in between, both are rolled back and the work is done afresh next time. Writes the hook
    // makes through this object become savepoints inside this transaction.
    return inTransaction([&] {
        if (work == FirstLaunchWork::AddGridActions)
            EngineHooks::shared().launch.createFirstLaunchActions();
        return execute(QStringLiteral("DROP TABLE %1").arg(kFirstLaunchPendingTable)).ok();
    });
}

bool GridDatabase::loadDatabase()
{
    if (!dbExists())
        copyInInitalDb();
    const QueryResult opened = m_db.open(m_dbPath, m_busyTimeoutMs);
    if (!opened.ok()) {
        qCWarning(lcEngine).noquote() << QStringLiteral("Error opening database!") << opened.errorMessage;
        return false;
    }
    // Removed rows are overwritten on disk, so nothing deleted lingers in free pages.
    m_db.execute(QStringLiteral("PRAGMA secure_delete = ON"));
    return migrateDatabase();
}

bool GridDatabase::migrateDatabase()
{
    // Only a transient failure, such as a lock held by another program, is remembered for a retry
    // in execute(). Any other failure would come back each time, so it is just reported.
    const QueryResult result = GridDatabaseMigration::migrate(m_db);
    m_needsMigration = !result.ok() && result.isTransientFailure();
    return result.ok();
}

// Tells whether the file is locked, damaged or readable, using a fresh connection so that the
// state of m_db has no influence on the answer.
QueryResult GridDatabase::probeFile() const
{
    SqliteConnection probe;
    QueryResult result = probe.open(m_dbPath, m_busyTimeoutMs);
    if (!result.ok())
        return result;
    // Asks for the write lock without writing anything: another program that holds it makes this
    // step fail as transient, before any file is moved.
    result = probe.execute(QStringLiteral("BEGIN IMMEDIATE"));
    if (!result.ok())
        return result;
    result = probe.execute(QStringLiteral("SELECT * FROM categories"));
    probe.execute(QStringLiteral("ROLLBACK"));
    return result;
}

// Goes from the least to the most drastic step: a file in use is left alone, a sound one is
// reopened, and only a damaged or missing one is replaced. The outcome starts as Failed, so the
// early returns that set just an error report a failure.
DatabaseRecreation GridDatabase::recreateDatabase()
{
    DatabaseRecreation result;
    if (dbExists()) {
        const QueryResult probe = probeFile();
        // Must come before the damage test, since a locked file is not damaged and would otherwise
        // be taken for a sound one.
        if (probe.isTransientFailure()) {
            result.outcome = DatabaseRecreation::Outcome::InUse;
            result.error = probe.errorMessage;
            qCWarning(lcEngine).noquote() << QStringLiteral("Not recreating the database at %1, it is in use\n%2")
                                                 .arg(m_dbPath, probe.errorMessage);
            return result;
        }
        // If the categories can be read and there are some, the damage seen earlier is not in the
        // file, so opening it again is enough and no actions are lost.
        if (!categoriesShowDamage(probe)) {
            m_db.close();
            result.outcome
                = loadDatabase() ? DatabaseRecreation::Outcome::Reloaded : DatabaseRecreation::Outcome::Failed;
            return result;
        }
    }

    // Closed before the move, because an open connection would stay attached to the old file under
    // its new name.
    m_db.close();
    result.asidePath = DamagedDatabaseFiles::setAside(m_dbPath, QDateTime::currentDateTime(), &result.error);
    // The error is tested and not the path: setAside() can return a path together with an error
    // when a journal stayed behind, and a new database must not be made beside that journal.
    if (!result.error.isEmpty()) {
        qCWarning(lcEngine).noquote() << QStringLiteral("Error removing DB in recreateDatabase: %1").arg(result.error);
        return result;
    }
    if (!result.asidePath.isEmpty())
        qCInfo(lcEngine).noquote() << QStringLiteral("Kept the damaged database as %1").arg(result.asidePath);
    // Copying is called explicitly although loadDatabase() also copies when the file is missing,
    // because loadDatabase() ignores the result of its copy and here a failed copy has to end the
    // attempt.
    if (!copyInInitalDb() || !loadDatabase()) {
        result.error = QStringLiteral("The new database could not be made at %1").arg(m_dbPath);
        return result;
    }
    result.outcome = DatabaseRecreation::Outcome::Recreated;
    completeFirstLaunch(FirstLaunchWork::AddGridActions);
    return result;
}

void GridDatabase::handleDBCorrupt()
{
    // The callback keeps a pointer to this object and runs when the user answers, so the object
    // has to live until then.
    DamagedDatabaseDialog::run(m_dbPath, [this] { return recreateDatabase(); });
}

QueryResult GridDatabase::execute(const QString& sql, const QVariantList& values)
{
    // The retry cannot loop: migrateDatabase() works on m_db directly and sets the flag anew, so a
    // further transient failure just waits for the next call. The statement runs whatever the
    // retry brought.
    if (m_needsMigration && m_db.isOpen())
        migrateDatabase();
    return m_db.execute(sql, values);
}

QueryResult GridDatabase::runQuery(const QString& sql, const QVariantList& values)
{
    return execute(sql, values);
}

QueryResult GridDatabase::getCategories()
{
    return execute(QStringLiteral("SELECT * FROM categories"));
}

// An answer without rows is damage, as a usable database has categories. A failed query is damage
// only when its error says so, which leaves out locks.
bool GridDatabase::categoriesShowDamage(const QueryResult& categories)
{
    return categories.ok() ? categories.rows.isEmpty() : categories.isDamage();
}

qint64 GridDatabase::getNumActionsForCategoryId(qint64 categoryId, bool* ok)
{
    const QueryResult result
        = execute(QStringLiteral("SELECT COUNT(*) FROM actions WHERE category_id = (?)"), {categoryId});
    setOk(ok, result.ok());
    // A failed count returns 0 as well, so a caller that must tell it from an empty category has
    // to pass ok.
    if (result.rows.isEmpty())
        return 0;
    return result.rows.first().first().toLongLong();
}

bool GridDatabase::hasAddedActionWithType(const QString& type) const
{
    // Reading may trigger the delayed migration and is therefore not const, although the answer
    // changes nothing for the caller.
    auto* self = const_cast<GridDatabase*>(this);
    // Looks at the actions category only; a type present just in the folders category gives false,
    // and so does a failed read.
    const QList<GridActionPtr> actions = self->getActionsForCategory(GridAction::kActionsCategory);
    for (const GridActionPtr& action : actions) {
        if (action->type() == type)
            return true;
    }
    return false;
}

// Null has two meanings that ok separates: true when no row matched, false when the row or its
// option values could not be read.
GridActionPtr GridDatabase::firstAction(const QString& actionsSql, const QVariantList& values, bool* ok)
{
    const QueryResult result = execute(actionsSql, values);
    setOk(ok, result.ok());
    if (result.rows.isEmpty())
        return nullptr;
    const QVariantMap& row = result.rows.first();
    bool variablesOk = false;
    const QVariantMap variables
        = getExtraVariablesForActionId(row.value(QStringLiteral("id")).toLongLong(), &variablesOk);
    // Overwrites the value set after the first query, so that ok covers both reads. An action
    // whose options are unreadable is withheld, as storing it again would wipe them.
    setOk(ok, variablesOk);
    return variablesOk ? makeGridAction(row, variables) : nullptr;
}

GridActionPtr GridDatabase::getGridActionWithType(const QString& type, bool* ok)
{
    // Without an ORDER BY, SQLite is free to choose which row comes back when several share the
    // type.
    return firstAction(QStringLiteral("SELECT * FROM actions WHERE type = (?) LIMIT 1"), {type}, ok);
}

GridActionPtr GridDatabase::getGridActionWithName(const QString& name, bool* ok)
{
    return firstAction(QStringLiteral("SELECT * FROM actions WHERE name = (?) LIMIT 1"), {name}, ok);
}

GridActionPtr GridDatabase::getGridActionWithId(qint64 actionId, bool* ok)
{
    // Read into a local flag because ok may be null, and the message below is meant for a missing
    // row and not for a failed read.
    bool readOk = false;
    GridActionPtr action = firstAction(QStringLiteral("SELECT * FROM actions WHERE id = (?)"), {actionId}, &readOk);
    setOk(ok, readOk);
    if (!action && readOk)
        qCInfo(lcEngine).noquote() << QStringLiteral("GridAction with ID %1 not found").arg(actionId);
    return action;
}

QList<GridActionPtr> GridDatabase::getActionsForCategory(qint64 categoryId, bool* ok)
{
    // Each of the two statements has exactly one placeholder, since readActions() binds the same
    // values to both.
    return readActions(QStringLiteral("SELECT * FROM actions WHERE category_id = (?) ORDER BY position"),
                       kSelectVariables
                           + QStringLiteral(" WHERE action_id IN (SELECT id FROM actions WHERE category_id = (?))"
                                            " ORDER BY rowid"),
                       {categoryId}, ok);
}

QList<GridActionPtr> GridDatabase::getAllActions(bool* ok)
{
    return readActions(kSelectActions + QStringLiteral(" ORDER BY position"),
                       kSelectVariables + QStringLiteral(" ORDER BY rowid"), {}, ok);
}

QStringList GridDatabase::getAllActionNames(bool* ok)
{
    const QueryResult result = execute(QStringLiteral("SELECT name FROM actions ORDER BY position"));
    setOk(ok, result.ok());
    QStringList names;
    names.reserve(result.rows.size());
    for (const QVariantMap& row : result.rows)
        names.append(row.value(QStringLiteral("name")).toString());
    return names;
}

// Reads the option values of all the rows in one statement rather than one per row, so that
// reading a large grid stays one pass over each table.
QList<GridActionPtr>
GridDatabase::readActions(const QString& actionsSql, const QString& variablesSql, const QVariantList& values, bool* ok)
{
    const QueryResult rows = execute(actionsSql, values);
    // When the first query failed its result is reused here, so the second is not run and the test
    // below sees the failure.
    const QueryResult variableRows = rows.ok() ? execute(variablesSql, values) : rows;
    setOk(ok, rows.ok() && variableRows.ok());
    if (!rows.ok() || !variableRows.ok())
        return {};

    // Groups the option rows by action: rows (7, path) and (7, size) become one map with two
    // entries under 7. Rows come in rowid order, so with a repeated name the later row wins.
    QHash<qint64, QVariantMap> variablesById;
    for (const QVariantMap& variable : variableRows.rows) {
        const QVariant blob = variable.value(QStringLiteral("variable_value_blob"));
        variablesById[variable.value(QStringLiteral("action_id")).toLongLong()].insert(
            variable.value(QStringLiteral("variable_name")).toString(),
            blob.isValid() ? blob : variable.value(QStringLiteral("variable_value")));
    }
    QList<GridActionPtr> actions;
    actions.reserve(rows.rows.size());
    // value() gives an empty map for an action without stored options, so such an action is still
    // listed.
    for (const QVariantMap& row : rows.rows)
        actions.append(makeGridAction(row, variablesById.value(row.value(QStringLiteral("id")).toLongLong())));
    return actions;
}

GridActionPtr GridDatabase::gridActionFromRowDict(const QVariantMap& row)
{
    return makeGridAction(row, getExtraVariablesForActionId(row.value(QStringLiteral("id")).toLongLong()));
}

GridActionPtr GridDatabase::makeGridAction(const QVariantMap& row, const QVariantMap& extraVariables) const
{
    auto action = std::make_shared<GridAction>();
    action->setName(row.value(QStringLiteral("name")).toString());
    action->setServicesKey(row.value(QStringLiteral("services_key")).toString());
    action->setType(row.value(QStringLiteral("type")).toString());
    action->setBundledIcon(row.value(QStringLiteral("bundled_icon")).toString());
    action->setPosition(row.value(QStringLiteral("position")).toLongLong());
    action->setAId(row.value(QStringLiteral("id")).toLongLong());
    action->setCategory(row.value(QStringLiteral("category_id")).toLongLong());
    action->setExtraVariables(extraVariables);
    action->setUsingDefaultIcon(row.value(QStringLiteral("using_default_icon")).toLongLong() != 0);
    return action;
}

// A failed read returns an empty map, the same as an action without options; only ok shows the
// difference.
QVariantMap GridDatabase::getExtraVariablesForActionId(qint64 actionId, bool* ok)
{
    const QueryResult result
        = execute(kSelectVariables + QStringLiteral(" WHERE action_id = (?) ORDER BY rowid"), {actionId});
    setOk(ok, result.ok());
    QVariantMap variables;
    for (const QVariantMap& row : result.rows) {
        const QVariant blob = row.value(QStringLiteral("variable_value_blob"));
        variables.insert(row.value(QStringLiteral("variable_name")).toString(),
                         blob.isValid() ? blob : row.value(QStringLiteral("variable_value")));
    }
    return variables;
}

// Inside a caller's own transaction (filling many actions at once) the steps form a savepoint, so
// that a failed step still takes back only its own changes.
bool GridDatabase::inTransaction(const std::function<bool()>& steps)
{
    // Decides how to begin, commit and undo. SQLite does not allow BEGIN inside a transaction,
    // while savepoints may nest, and a repeated savepoint name refers to the innermost one.
    const bool nested = m_db.isInTransaction();
    // IMMEDIATE takes the write lock at the start, so a busy database is noticed before any step
    // has run.
    if (!execute(nested ? QStringLiteral("SAVEPOINT grid_write") : QStringLiteral("BEGIN IMMEDIATE")).ok())
        return false;
    const auto undo = [&] {
        if (nested) {
            // ROLLBACK TO undoes the changes but leaves the savepoint in place, so it has to be
            // released as well; the caller's transaction stays open.
            execute(QStringLiteral("ROLLBACK TO grid_write"));
            execute(QStringLiteral("RELEASE grid_write"));
        } else {
            execute(QStringLiteral("ROLLBACK"));
        }
    };
    if (!steps()) {
        undo();
        return false;
    }
    // A COMMIT that fails on a lock leaves the transaction open, so it is undone here; otherwise
    // the next write would be taken for a nested one.
    if (!execute(nested ? QStringLiteral("RELEASE grid_write") : QStringLiteral("COMMIT")).ok()) {
        undo();
        return false;
    }
    return true;
}

// Returns the new row id, or nothing when the dictionary is refused or either table could not be
// written.
std::optional<qint64> GridDatabase::addAction(const QVariantMap& actionDict, const QVariantMap& extraVariables)
{
    QString error;
    if (!ActionRowValidator::validate(actionDict, ActionRowValidator::Purpose::Insert, &error)) {
        qCWarning(lcEngine).noquote() << QStringLiteral("Refusing to add a grid action: %1").arg(error);
        return std::nullopt;
    }
    qint64 rowId = 0;
    const bool stored = inTransaction([&] {
        if (!m_db.executeNamed(QStringLiteral("INSERT INTO actions (name, services_key, type, position, category_id, "
                                              "bundled_icon, using_default_icon) VALUES (:name, :services_key, :type, "
                                              ":position, :category_id, :bundled_icon, :using_default_icon)"),
                               actionDict)
                 .ok())
            return false;
        // Must be read before the options are written, because their inserts change the last row
        // id of the connection.
        rowId = m_db.lastInsertRowId();
        return writeExtraVariables(rowId, extraVariables);
    });
    return stored ? std::optional<qint64>(rowId) : std::nullopt;
}

// Replaces the whole set: what is not in the map is gone afterwards, and an empty map leaves no
// options. Callers wrap it in inTransaction(), since a failed insert would otherwise leave the old
// values already deleted.
bool GridDatabase::writeExtraVariables(qint64 actionId, const QVariantMap& extraVariables)
{
    if (!m_db.execute(QStringLiteral("DELETE FROM action_variables WHERE action_id = (?)"), {actionId}).ok())
        return false;
    for (auto it = extraVariables.cbegin(); it != extraVariables.cend(); ++it) {
        // Byte arrays go to the blob column and everything else to the plain one. The column left
        // out stays NULL, which is how the readers know which to use.
        const bool binary = it.value().typeId() == QMetaType::QByteArray;
        const QString sql = binary ? QStringLiteral("INSERT INTO action_variables (action_id, variable_name, "
                                                    "variable_value_blob) VALUES (?, ?, ?)")
                                   : QStringLiteral("INSERT INTO action_variables (action_id, variable_name, "
                                                    "variable_value) VALUES (?, ?, ?)");
        if (!m_db.execute(sql, {actionId, it.key(), it.value()}).ok())
            return false;
    }
    return true;
}

bool GridDatabase::setExtraVariablesForActionId(qint64 actionId, const QVariantMap& extraVariables)
{
    return inTransaction([&] { return writeExtraVariables(actionId, extraVariables); });
}

bool GridDatabase::updateAction(const QVariantMap& actionDict, const QVariantMap& extraVariables)
{
    QString error;
    if (!ActionRowValidator::validate(actionDict, ActionRowValidator::Purpose::Update, &error)) {
        qCWarning(lcEngine).noquote() << QStringLiteral("Refusing to update a grid action: %1").arg(error);
        return false;
    }
    // Taken after validation, so it is a positive row id and not the reserved one.
    const qint64 actionId = actionDict.value(QStringLiteral("id")).toLongLong();
    return inTransaction([&] {
        return m_db.executeNamed(QStringLiteral("UPDATE actions SET name=:name, services_key=:services_key, "
                                                "type=:type, position=:position, category_id=:category_id, "
                                                "bundled_icon=:bundled_icon, using_default_icon=:using_default_icon "
                                                "WHERE id=:id"),
                                 actionDict)
                   .ok()
            && writeExtraVariables(actionId, extraVariables);
    });
}

bool GridDatabase::updateServicesKeyForActionId(qint64 actionId, const QString& servicesKey)
{
    return execute(QStringLiteral("UPDATE actions SET services_key = (?) WHERE id = (?)"), {servicesKey, actionId})
        .ok();
}

bool GridDatabase::isServicesKeyFree(const QString& servicesKey)
{
    const QueryResult taken = execute(QStringLiteral("SELECT id FROM actions WHERE services_key = (?)"), {servicesKey});
    // A failed query counts as taken, so a key is not handed out without proof that no row has it.
    return taken.ok() && taken.rows.isEmpty();
}

bool GridDatabase::deleteAction(const GridAction& gridAction)
{
    // Special items are refused here, before any statement runs.
    if (gridAction.isSpecialItem()) {
        qCWarning(lcEngine).noquote() << QStringLiteral("Refusing to delete the special item %1").arg(gridAction.aId());
        return false;
    }
    const qint64 actionId = gridAction.aId();
    const bool deleted = inTransaction([&] {
        return m_db.execute(QStringLiteral("DELETE FROM actions WHERE id = (?)"), {actionId}).ok()
            && m_db.execute(QStringLiteral("DELETE FROM action_variables WHERE action_id = (?)"), {actionId}).ok();
    });
    // Runs after the transaction, because SQLite refuses VACUUM inside one. Its result is ignored:
    // within a caller's own transaction it fails, yet the deletion still counts as done.
    if (deleted)
        vacuum();
    return deleted;
}

bool GridDatabase::deleteExtraVariablesForActionId(qint64 actionId)
{
    // A single statement is atomic by itself and needs no inTransaction().
    return execute(QStringLiteral("DELETE FROM action_variables WHERE action_id = (?)"), {actionId}).ok();
}

bool GridDatabase::vacuum()
{
    return execute(QStringLiteral("VACUUM")).ok();
}
