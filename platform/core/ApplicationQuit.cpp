/*
 * Makes the running exec() return 0, and does nothing when no event loop runs.
 */
#include "ApplicationQuit.h"

#include <QCoreApplication>

void quitApplication()
{
    QCoreApplication::exit(0);
}
