#pragma once

#include "engine/catalogue/GridMembership.h"
#include "engine/database/DatabaseRecreation.h"
#include "engine/database/QueryResult.h"
#include "engine/database/SqliteConnection.h"
#include "engine/gridaction/GridActionStore.h"
#include "platform/core/SharedInstance.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

// The one connection to the grid database "Actions.qbdb": it copies the initial database in, opens and
// migrates it, answers every query about grid actions and writes every change, always with bound
// values. A statement that fails changes nothing and is logged; reads say whether they failed through
// their ok argument, so that a failure is never taken for "no rows". Main thread only.
class GridDatabase : public GridMembership, public GridActionStore, public SharedInstance<GridDatabase>
{
public:
    // The shared database is that of the support folder; tests that move it reset it, so the next use
    // opens the database of the current one.
    static GridDatabase& sharedGridDatabase() { return shared(); }
    static std::unique_ptr<GridDatabase> makeShared();

    // Opens nothing. busyTimeoutMs bounds the wait for another program's lock on the file.
    explicit GridDatabase(const QString& dbPath, int busyTimeoutMs = 2000);

    const QString& dbPath() const { return m_dbPath; }
    bool isOpen() const { return m_db.isOpen(); }

    bool loadDatabase();
    bool migrateDatabase();
    bool copyInInitalDb();
    DatabaseRecreation recreateDatabase();
    // The alert for a damaged database: "Close" quits, "Recreate Database" recreates it and rebuilds the grid.
    void handleDBCorrupt();
    bool dbExists() const;
    // True while the database made by copyInInitalDb has not had its first-launch work stored: the
    // launch that made it ended before, and the next one finishes it.
    bool isFirstLaunchPending();
    enum class FirstLaunchWork { AddGridActions, None };
    // Stores the first-launch grid actions, which EngineHooks' launch.createFirstLaunchActions makes
    // (or, for a user whose grid came from elsewhere, nothing), and clears the pending mark in one
    // transaction, so the work is done whole or not at all; does nothing when no first launch is pending.
    bool completeFirstLaunch(FirstLaunchWork work);

    QueryResult getCategories();
    // True when the categories read shows a damaged database: no rows, or a failure that is no lock or
    // I/O error. The grid offers the damaged-database dialog only then.
    static bool categoriesShowDamage(const QueryResult& categories);

    qint64 getNumActionsForCategoryId(qint64 categoryId, bool* ok = nullptr) override;
    bool hasAddedActionWithType(const QString& type) const override;
    GridActionPtr getGridActionWithType(const QString& type, bool* ok = nullptr) override;
    GridActionPtr getGridActionWithName(const QString& name, bool* ok = nullptr);
    QList<GridActionPtr> getActionsForCategory(qint64 categoryId, bool* ok = nullptr);
    QList<GridActionPtr> getAllActions(bool* ok = nullptr) override;
    // The names of all grid actions in grid order, empty ones included, read without their options.
    QStringList getAllActionNames(bool* ok = nullptr);
    GridActionPtr getGridActionWithId(qint64 actionId, bool* ok = nullptr) override;
    GridActionPtr gridActionFromRowDict(const QVariantMap& row);
    QVariantMap getExtraVariablesForActionId(qint64 actionId, bool* ok = nullptr);

    std::optional<qint64> addAction(const QVariantMap& actionDict, const QVariantMap& extraVariables) override;
    bool setExtraVariablesForActionId(qint64 actionId, const QVariantMap& extraVariables);
    bool updateAction(const QVariantMap& actionDict, const QVariantMap& extraVariables) override;
    bool updateServicesKeyForActionId(qint64 actionId, const QString& servicesKey);
    bool isServicesKeyFree(const QString& servicesKey) override;
    bool deleteAction(const GridAction& gridAction) override;
    bool deleteExtraVariablesForActionId(qint64 actionId);
    // One statement with its "?" placeholders bound to the values in order.
    QueryResult runQuery(const QString& sql, const QVariantList& values = {});
    bool vacuum();

private:
    QList<GridActionPtr>
    readActions(const QString& actionsSql, const QString& variablesSql, const QVariantList& values, bool* ok);
    GridActionPtr firstAction(const QString& actionsSql, const QVariantList& values, bool* ok);
    GridActionPtr makeGridAction(const QVariantMap& row, const QVariantMap& extraVariables) const;
    bool writeExtraVariables(qint64 actionId, const QVariantMap& extraVariables);
    // Runs the steps in one transaction: all of them are stored, or none.
    bool inTransaction(const std::function<bool()>& steps);
    QueryResult execute(const QString& sql, const QVariantList& values = {});
    QueryResult probeFile() const;
    // Marks the database file at path as waiting for its first launch; the error, or empty.
    QString markFirstLaunchPending(const QString& path) const;

    QString m_dbPath;
    int m_busyTimeoutMs;
    SqliteConnection m_db;
    // A migration stopped by a lock or an I/O error is tried again before the next statement.
    bool m_needsMigration = false;
};
