/*
 * Fills in the place and type of a new grid action and writes it to the grid's database. The steps
 * run in order, and the first one that fails ends the add before anything is stored.
 */
#include "GridActionAdder.h"

#include "engine/database/GridDatabase.h"
#include "platform/gui/AlertHelper.h"

#include <QCoreApplication>

namespace GridActionAdder {

bool add(GridAction& gridAction, const ActionFile& actionFile, const std::function<bool(GridAction&)>& takeOptions)
{
    bool ok = false;
    // The count of stored actions serves as the new position: with 4 in the category the new one
    // gets 4, with none it gets 0. ok tells an empty category from a failed read.
    const qint64 position
        = GridDatabase::sharedGridDatabase().getNumActionsForCategoryId(GridAction::kActionsCategory, &ok);
    if (!ok) {
        showNotAdded(actionFile);
        return false;
    }
    gridAction.setType(actionFile.actionName());
    gridAction.setCategory(GridAction::kActionsCategory);
    gridAction.setPosition(position);
    // Runs before create() so that the options are part of what is stored, and after the position
    // was read, so a database that cannot be read stops the add before a secret is written.
    if (takeOptions && !takeOptions(gridAction))
        return false;
    if (!gridAction.create()) {
        showNotAdded(actionFile);
        return false;
    }
    return true;
}

void showNotAdded(const ActionFile& actionFile)
{
    AlertHelper::showCriticalAlertWithTitle(
        QCoreApplication::translate("GridActionAdder", "Action Not Added"),
        QCoreApplication::translate("GridActionAdder", "'%1' could not be written to the grid's database.")
            .arg(actionFile.actionName()));
}

} // namespace GridActionAdder
