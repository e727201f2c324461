/*
 * Alternates a test of the condition with event processing; the test comes first, so a limit of 0
 * can still succeed.
 */
#include "SpinUntil.h"

#include <QCoreApplication>
#include <QElapsedTimer>

bool spinUntil(const std::function<bool()>& condition, int limitMilliseconds)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() > limitMilliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}
