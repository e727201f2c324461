#pragma once

#include "engine/dispatch/DispatchHooks.h"
#include "engine/dropbar/DropbarHooks.h"

#include <QList>
#include <QUrl>

#include <vector>

// Stands in for the grid, the Drop Bar, the installer and the file-promise receiver while it lives:
// it records what the drop and click handling asks of them.
class DispatchRecorder
{
public:
    DispatchRecorder();
    ~DispatchRecorder();

    int gridCloses = 0;
    int pinnedDropBarsShown = 0;
    int addActionMenus = 0;
    QList<QList<QUrl>> installs;
    std::vector<DropbarHooks::Drop> dropbarDrops;
    bool dropbarAddsSomething = true;
    qint64 lastDropbarIdDraggedFrom = 0;
    QList<qint64> openedStacks;
    QList<qint64> typedStacks;
    std::vector<DragPasteboard> promisedFileRequests;
    DispatchHooks::FilesArrived promisedFilesArrived;
};
