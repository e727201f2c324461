#pragma once

#include <QPoint>

// Where the pointer is, in Qt's global coordinates. On X11 each question is a round trip to the
// server: while a Snapshot lives, every question gets the answer the first one got, so that a change
// placed by the pointer (the grid opening under it, on its screen) asks once and places every part by
// the same answer. A snapshot made from an input event's position asks nothing at all. Main thread
// only.
namespace PointerPosition {

QPoint current();

class Snapshot
{
public:
    Snapshot();
    // Every question gets this answer: where the pointer was at the input event being handled.
    explicit Snapshot(QPoint known);
    ~Snapshot();
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

private:
    // A snapshot inside another keeps the outer one's answer, known or not.
    bool m_outermost;
};

} // namespace PointerPosition
