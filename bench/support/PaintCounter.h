#pragma once

#include <QObject>

class QEvent;

// Counts the paints of the objects it is installed on as an event filter: a bench waits for the count
// to grow to know that a frame was drawn.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
