#pragma once

#include <QByteArray>
#include <QString>

// Memory figures of a running process, from /proc.
namespace ProcessMemory {

// A figure of /proc/<process>/status in MiB ("VmRSS" resident now, "VmHWM" the peak so far); the
// process is a pid or "self". 0 when it cannot be read.
double statusMiB(const QString& process, const QByteArray& field);
// Sets this process's peak back to what it holds now.
void resetOwnPeak();

} // namespace ProcessMemory
