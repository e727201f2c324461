#include "PointerPosition.h"

#include <QCursor>

namespace PointerPosition {

namespace {

// Whether a snapshot lives, and the answer it holds once asked.
bool g_snapshotLives = false;
std::optional<QPoint> g_snapshot;

} // namespace

QPoint current()
{
    if (!g_snapshotLives)
        return QCursor::pos();
    if (!g_snapshot)
        g_snapshot = QCursor::pos();
    return *g_snapshot;
}

Snapshot::Snapshot()
    : m_outermost(!g_snapshotLives)
{
    g_snapshotLives = true;
}

Snapshot::Snapshot(QPoint known)
    : Snapshot()
{
    if (m_outermost)
        g_snapshot = known;
}

Snapshot::~Snapshot()
{
    if (!m_outermost)
        return;
    g_snapshotLives = false;
    g_snapshot.reset();
}

} // namespace PointerPosition
