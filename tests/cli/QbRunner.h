#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct QbResult
{
    QByteArray standardOutput;
    QByteArray standardError;
    int exitCode = -1;
};

// Runs the built qb on the given session bus (none usable when empty) and returns when it ends,
// keeping this thread's event loop running so that D-Bus objects of the test can answer it. A qb
// still running after the time-out is killed, and the result's exit code is -1.
QbResult runQb(const QStringList& arguments,
               const QString& busAddress = {},
               const QString& workingDirectory = {},
               int timeoutMs = 30000);
// The same in the environment given, which names the bus, if any.
QbResult runQbIn(const QProcessEnvironment& environment, const QStringList& arguments, int timeoutMs = 30000);
