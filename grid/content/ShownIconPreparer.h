#pragma once

#include "engine/gridaction/GridAction.h"

#include <QList>
#include <QObject>

// Makes the grid's icons at the size the grid draws them, from the icon cache's files on the pool's
// threads, so that painting the grid decodes none of them on the main thread. An icon not made yet
// when it is painted is drawn there as before; so is any whose picture is not a cached file.
class ShownIconPreparer : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Those of the actions without their picture at side by side pixels.
    void prepare(const QList<GridActionPtr>& actions, int side);

signals:
    // Every picture of one prepare is made and given to its action (unless it changed meanwhile).
    void prepared();
};
