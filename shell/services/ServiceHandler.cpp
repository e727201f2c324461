#include "ServiceHandler.h"

#include "engine/database/GridDatabase.h"
#include "engine/gridaction/GridAction.h"
#include "platform/core/Logging.h"
#include "platform/os/UserDefaults.h"

ServiceHandler::ServiceHandler(QObject* parent)
    : QObject(parent)
{
}

void ServiceHandler::assignServiceKeys()
{
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    if (defaults.value(kAssignedServiceKeysKey).isValid())
        return;

    GridDatabase& database = GridDatabase::sharedGridDatabase();
    bool ok = false;
    const QList<GridActionPtr> gridActions = database.getAllActions(&ok);
    if (!ok) {
        qCWarning(lcShell) << "Services keys not assigned: the grid actions could not be read";
        return;
    }
    // Each key is stored before the next is chosen, so the next lookup already sees it as taken.
    for (const GridActionPtr& gridAction : gridActions) {
        const QString servicesKey = GridAction::defaultServicesKeyForName(gridAction->name());
        if (!database.updateServicesKeyForActionId(gridAction->aId(), servicesKey)) {
            qCWarning(lcShell).noquote() << QStringLiteral(
                                                "Services keys not assigned: the key of %1 could not be stored")
                                                .arg(gridAction->description());
            return;
        }
    }
    defaults.setValue(kAssignedServiceKeysKey, true);
}
