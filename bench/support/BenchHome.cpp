/*
 * Gives the process private home folders through four environment variables, which child processes
 * started afterwards inherit by default.
 */
#include "BenchHome.h"

#include <QDir>
#include <QFile>

BenchHome::BenchHome()
{
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        const QString folder = m_root.path() + QLatin1Char('/') + QLatin1String(variable);
        QDir().mkpath(folder);
        qputenv(variable, QFile::encodeName(folder));
    }
}
