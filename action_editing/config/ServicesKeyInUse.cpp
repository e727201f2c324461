/*
 * Finds the first stored row holding the key, then loads that grid action for its name. A failure
 * in either step is reported as readFailed, so callers must test that before taking an empty
 * usedBy to mean the key is free.
 */
#include "ServicesKeyInUse.h"

#include "engine/database/GridDatabase.h"
#include "engine/gridaction/GridAction.h"

namespace ServicesKeyInUse {

Answer check(const QString& servicesKey, qint64 ownId)
{
    GridDatabase& database = GridDatabase::sharedGridDatabase();
    const QueryResult found = ownId == 0
        ? database.runQuery(QStringLiteral("SELECT id FROM actions WHERE services_key = (?)"), {servicesKey})
        : database.runQuery(QStringLiteral("SELECT id FROM actions WHERE services_key = (?) AND id != (?)"),
                            {servicesKey, ownId});
    if (!found.ok())
        return {true, std::nullopt};
    if (found.rows.isEmpty())
        return {};
    bool ok = false;
    const GridActionPtr holder
        = database.getGridActionWithId(found.rows.first().value(QStringLiteral("id")).toLongLong(), &ok);
    if (!ok)
        return {true, std::nullopt};
    // Without a holder usedBy is still set, to a null string, so the key counts as taken.
    return {false, holder ? holder->name() : QString()};
}

} // namespace ServicesKeyInUse
