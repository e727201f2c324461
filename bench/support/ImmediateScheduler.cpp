/*
 * Posts the function as a zero-length timer on the context, ignoring the requested delay.
 */
#include "ImmediateScheduler.h"

#include <QTimer>

void ImmediateScheduler::schedule(std::chrono::milliseconds delay, QObject* context, std::function<void()> function)
{
    Q_UNUSED(delay)
    QTimer::singleShot(0, context, std::move(function));
}
