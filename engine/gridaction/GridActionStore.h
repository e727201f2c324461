#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

class GridAction;
using GridActionPtr = std::shared_ptr<GridAction>;

// Where grid actions are stored, as a grid action needs it for storing, removing and checking itself;
// the grid database implements it. Reads say whether they failed through their ok argument, so that
// a failure is never taken for "no rows".
class GridActionStore
{
public:
    virtual ~GridActionStore() = default;

    virtual qint64 getNumActionsForCategoryId(qint64 categoryId, bool* ok) = 0;
    virtual QList<GridActionPtr> getAllActions(bool* ok) = 0;
    virtual GridActionPtr getGridActionWithId(qint64 actionId, bool* ok) = 0;
    virtual GridActionPtr getGridActionWithType(const QString& type, bool* ok) = 0;
    // The new row id, or nothing when the dictionary is refused or the write failed (nothing is then stored).
    virtual std::optional<qint64> addAction(const QVariantMap& actionDict, const QVariantMap& extraVariables) = 0;
    virtual bool updateAction(const QVariantMap& actionDict, const QVariantMap& extraVariables) = 0;
    virtual bool deleteAction(const GridAction& gridAction) = 0;
    // True only when the key could be checked and no stored action has it.
    virtual bool isServicesKeyFree(const QString& servicesKey) = 0;
};
