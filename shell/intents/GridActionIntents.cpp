/*
 * Runs grid actions and fills the Drop Bar on request, answering kSuccess or kFailure. Each run
 * method first looks the grid action up by its id; the click and text runs then check that its
 * action can take that input and show an alert when it cannot. The work itself goes to
 * EventsHandler or DropbarController, so kSuccess says that it was handed over, not how it ended.
 */
#include "GridActionIntents.h"

#include "engine/catalogue/ActionFile.h"
#include "engine/database/GridDatabase.h"
#include "grid/dropbar/DropbarController.h"
#include "platform/gui/AlertHelper.h"

#include <QUrl>

namespace {

bool takes(const ActionFile& actionFile, GridActionIntents::Input input)
{
    // There is no default case, so a compiler can warn when Input gains a value; the return after
    // the switch answers for a value outside the enum.
    switch (input) {
    case GridActionIntents::Input::Click:
        return actionFile.handlesClicked();
    case GridActionIntents::Input::Files:
        return actionFile.handlesFilesDragType();
    case GridActionIntents::Input::Text:
        return actionFile.handlesTextDragType();
    }
    return false;
}

} // namespace

GridActionIntents::GridActionIntents(QObject* parent)
    : QObject(parent)
{
}

QList<GridActionIntents::ActionOption> GridActionIntents::actionOptions(Input input)
{
    QList<ActionOption> options;
    for (const GridActionPtr& gridAction : GridDatabase::sharedGridDatabase().getAllActions()) {
        // An action no longer in the catalogue can take nothing.
        const ActionFilePtr actionFile = gridAction->actionFile();
        // Validity and missing paths are not looked at here, so an action listed for a click can
        // still be turned down by whyNotRunOnClick.
        if (actionFile && takes(*actionFile, input))
            options.append({gridAction->aId(), gridAction->name()});
    }
    return options;
}

GridActionPtr GridActionIntents::gridActionWithId(qint64 actionId)
{
    // An id of 0 or -3 gives null without a database lookup, and the run methods answer null with
    // kFailure.
    return actionId > 0 ? GridDatabase::sharedGridDatabase().getGridActionWithId(actionId) : nullptr;
}

int GridActionIntents::runGridAction(qint64 actionId)
{
    const GridActionPtr gridAction = gridActionWithId(actionId);
    if (!gridAction)
        return kFailure;
    // A click that cannot run the action would open its settings instead, which nobody asked for.
    if (const std::optional<QString> reason = whyNotRunOnClick(*gridAction)) {
        AlertHelper::showCriticalAlertWithTitle(QStringLiteral("Could not run the action '%1'").arg(gridAction->name()),
                                                *reason);
        return kFailure;
    }
    m_eventsHandler.performActionClick(gridAction);
    return kSuccess;
}

std::optional<QString> GridActionIntents::whyNotRunOnClick(const GridAction& gridAction)
{
    const ActionFilePtr actionFile = gridAction.actionFile();
    // The order counts: the pointer is tested before the later checks dereference it, and the
    // first reason found is the one the alert shows.
    if (!actionFile)
        return QStringLiteral("The action '%1' it uses is not installed.").arg(gridAction.type());
    if (!takes(*actionFile, Input::Click))
        return QStringLiteral("It does not run on a click: give it files or a text to run on instead.");
    if (actionFile->metaValidationFailed())
        return QStringLiteral("Its action is not valid:\n\n%1").arg(actionFile->metaValidationErrors());
    if (gridAction.isReferencedPathMissing())
        return QStringLiteral("The file or folder it works on is missing.");
    return std::nullopt;
}

int GridActionIntents::runGridActionWithFiles(qint64 actionId, const QStringList& paths)
{
    const GridActionPtr gridAction = gridActionWithId(actionId);
    if (!gridAction)
        return kFailure;
    // An empty path list is passed on as it is, unlike an empty text, which runGridActionWithText
    // turns down.
    m_eventsHandler.runGridAction(gridAction, paths, true);
    return kSuccess;
}

int GridActionIntents::runGridActionWithText(qint64 actionId, const QString& text)
{
    const GridActionPtr gridAction = gridActionWithId(actionId);
    // These failures show no alert; the one below does, since there the grid action exists and has
    // a name to show.
    if (!gridAction || text.isEmpty())
        return kFailure;
    const ActionFilePtr actionFile = gridAction->actionFile();
    if (!actionFile || !takes(*actionFile, Input::Text)) {
        AlertHelper::showCriticalAlertWithTitle(QStringLiteral("Could not run the action '%1'").arg(gridAction->name()),
                                                QStringLiteral("It does not take text."));
        return kFailure;
    }
    m_eventsHandler.runGridAction(gridAction, text, true);
    return kSuccess;
}

int GridActionIntents::addFilesToDropBar(const QStringList& paths)
{
    QList<QUrl> urls;
    // fromLocalFile escapes what a URL would read as syntax: with QUrl(path), the '#' in /tmp/a#b
    // would start a fragment.
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    DropbarController::sharedDropbarController().addURLs(urls);
    return kSuccess;
}
