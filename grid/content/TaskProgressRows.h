#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class Layer;
class TaskProgressRow;
class TaskStatus;

// The rows of the grid's task area, one per running task, top to bottom in the order of the task
// list. When a row has faded out it goes, and the rows below it slide up into its place.
class TaskProgressRows : public QObject
{
    Q_OBJECT

public:
    TaskProgressRows(Layer* area, bool dark, QObject* parent = nullptr);

    // The rows span the area's width.
    void layoutRows(qreal width);
    QList<TaskProgressRow*> rows() const;

private:
    void addRow(TaskStatus* status);
    void removeRow(TaskStatus* status, qsizetype position);

    QPointer<Layer> m_area;
    bool m_dark;
    qreal m_width = 0;
    QList<QPointer<TaskProgressRow>> m_rows;
};
