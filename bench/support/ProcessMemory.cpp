/*
 * Reads and resets memory figures through the text files of /proc.
 */
#include "ProcessMemory.h"

#include <QFile>

namespace ProcessMemory {

double statusMiB(const QString& process, const QByteArray& field)
{
    QFile file(QStringLiteral("/proc/%1/status").arg(process));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : file.readAll().split('\n')) {
        // The colon keeps a field from matching a longer name; "VmRSS: 2048 kB" gives 2048 / 1024
        // = 2.
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

void resetOwnPeak()
{
    QFile file(QStringLiteral("/proc/self/clear_refs"));
    if (file.open(QIODevice::WriteOnly))
        file.write("5");
}

} // namespace ProcessMemory
