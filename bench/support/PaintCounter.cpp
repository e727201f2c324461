/*
 * Tallies paint events on their way to the watched objects and passes each event on.
 */
#include "PaintCounter.h"

#include <QEvent>

#include <utility>

PaintCounter::PaintCounter(QString viewName)
    : m_viewName(std::move(viewName))
{
}

bool PaintCounter::eventFilter(QObject* watched, QEvent* event)
{
    // With no view name, each watched object counts.
    const bool counted = m_viewName.isEmpty() || (watched->parent() && watched->parent()->objectName() == m_viewName);
    if (event->type() == QEvent::Paint && counted)
        ++paints;
    return QObject::eventFilter(watched, event);
}
