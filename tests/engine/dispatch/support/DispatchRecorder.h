#pragma once

#include "engine/EngineHooks.h"
#include "engine/dispatch/DragPasteboard.h"
#include "engine/dropbar/DropbarDrop.h"
#include "support/RestoredHooks.h"

#include <QList>
#include <QUrl>

#include <vector>

// Stands in for the grid, the Drop Bar, the installer and the file-promise receiver while it lives:
// it records what the drop and click handling asks of them, and puts the hooks back when it goes.
class DispatchRecorder
{
public:
    DispatchRecorder();

    int gridCloses = 0;
    int pinnedDropBarsShown = 0;
    int addActionMenus = 0;
    QList<QList<QUrl>> installs;
    std::vector<DropbarDrop> dropbarDrops;
    bool dropbarAddsSomething = true;
    qint64 lastDropbarIdDraggedFrom = 0;
    QList<qint64> openedStacks;
    QList<qint64> typedStacks;
    std::vector<DragPasteboard> promisedFileRequests;
    EngineHooks::Grid::FilesArrived promisedFilesArrived;

private:
    RestoredHooks<EngineHooks> m_restoredHooks;
};
