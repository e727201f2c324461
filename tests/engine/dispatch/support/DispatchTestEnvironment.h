#pragma once

#include "../../task/support/DescriptionFileReader.h"
#include "../../task/support/TaskTestEnvironment.h"
#include "DispatchRecorder.h"
#include "engine/dispatch/EventsHandler.h"

#include <QList>
#include <QMimeData>
#include <QString>
#include <QStringList>

// A task environment with the grid, Drop Bar, installer and file-promise receiver recorded, an
// events handler, and the task description files kept so a test can read what each run was given.
class DispatchTestEnvironment
{
public:
    DispatchTestEnvironment();

    // Drop data naming the files, as a file manager offers them; the caller owns it.
    static QMimeData* filesData(const QStringList& paths);
    // A new empty file (or, for a name ending in "/", a folder) in a folder of the test's own.
    QString makeFile(const QString& name) const;
    // A stored grid action of a built-in or sharing action.
    GridActionPtr storedGridAction(const QString& type, const QVariantMap& extraVariables = {}) const;
    // Drops the data from another application.
    void drop(const GridActionPtr& action, const QMimeData& data);
    // Waits for every task to end, then reads (and removes) the description files of the runs.
    QList<DescriptionFileReader> takeRanTasks();

    TaskTestEnvironment env;
    DispatchRecorder hooks;
    EventsHandler handler;
};
