/*
 * Prepares drops and collects their outcome for the dispatch tests. Files are made below the
 * test's home, a drop goes through the handler, and the description files left in the tasks
 * directory are then read back and deleted.
 */
#include "DispatchTestEnvironment.h"

#include "engine/database/GridDatabase.h"
#include "engine/dispatch/DragPasteboard.h"
#include "engine/task/TasksController.h"
#include "platform/os/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

DispatchTestEnvironment::DispatchTestEnvironment()
{
    // Without this setting there would be no description files left for takeRanTasks to read.
    UserDefaults::standardUserDefaults().setValue("KeepTaskDescriptionFiles", true);
}

QString DispatchTestEnvironment::makeFile(const QString& name) const
{
    const QString path = env.home.root() + "/dropped/" + name;
    if (name.endsWith('/')) {
        QDir().mkpath(path);
        // Cuts the final slash, so "Pictures/" comes back as a path ending in "Pictures".
        return path.chopped(1);
    }
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    return path;
}

GridActionPtr DispatchTestEnvironment::storedGridAction(const QString& type, const QVariantMap& extraVariables) const
{
    GridAction action;
    action.setName(type);
    action.setType(type);
    action.setCategory(GridAction::kActionsCategory);
    action.setExtraVariables(extraVariables);
    const std::optional<qint64> id = action.createWithReload(false);
    // Returns the action as the database hands it out, or null if it could not be stored.
    return id ? GridDatabase::sharedGridDatabase().getGridActionWithId(*id) : nullptr;
}

void DispatchTestEnvironment::drop(const GridActionPtr& action, const QMimeData& data)
{
    handler.performActionDrag(action, DragPasteboard::withMimeData(data), false);
}

QList<DescriptionFileReader> DispatchTestEnvironment::takeRanTasks()
{
    env.runUntil([] { return !TasksController::sharedTasksController().hasTasks(); });
    QList<DescriptionFileReader> ran;
    const QDir tasks(Task::tasksDirectory());
    // Sorting by time puts the newest first, and reversing it gives the runs from oldest to
    // newest.
    for (const QFileInfo& info : tasks.entryInfoList(QDir::Files | QDir::Hidden, QDir::Time | QDir::Reversed)) {
        QFile file(info.filePath());
        if (file.open(QIODevice::ReadOnly))
            ran.append(DescriptionFileReader(QString::fromUtf8(file.readAll())));
        // Removed so that the next call returns only later runs.
        QFile::remove(info.filePath());
    }
    return ran;
}

QMimeData* DispatchTestEnvironment::filesData(const QStringList& paths)
{
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data->setUrls(urls);
    return data;
}
