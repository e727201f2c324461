/*
 * Keeps a process-wide list of the live watches and offers each alert shown to all of them.
 */
#include "AlertWatch.h"

#include <QList>

namespace {

QList<AlertWatch*>& activeWatches()
{
    static QList<AlertWatch*> watches;
    return watches;
}

} // namespace

AlertWatch::AlertWatch()
{
    activeWatches().append(this);
}

AlertWatch::~AlertWatch()
{
    activeWatches().removeOne(this);
}

void AlertWatch::alertShown(const Alert& alert)
{
    for (AlertWatch* watch : std::as_const(activeWatches())) {
        // Later alerts leave the first in place.
        if (!watch->m_firstAlert)
            watch->m_firstAlert = alert;
    }
}
