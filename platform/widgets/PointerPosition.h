#pragma once

#include <QPoint>

// Where the pointer is, in Qt's global coordinates. On X11 each question is a round trip to the
// server: while a Snapshot lives, every question gets the answer the first one got, so that a change
// placed by the pointer (the grid opening under it, on its screen) asks once and places every part by
// the same answer. Main thread only.
namespace PointerPosition {

QPoint current();

class Snapshot
{
public:
    Snapshot();
    ~Snapshot();
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

private:
    // A snapshot inside another keeps the outer one's answer.
    bool m_outermost;
};

} // namespace PointerPosition
