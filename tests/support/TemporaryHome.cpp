/*
 * Saves four environment variables, points them at subfolders of a temporary folder and writes the
 * saved values back on destruction. Both times UserDefaults::resetShared() comes after the
 * variables have changed, so the shared store is dropped once the new paths are in place.
 */
#include "TemporaryHome.h"

#include "platform/os/UserDefaults.h"

#include <QDir>

namespace {
const QByteArray kVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"};
}

TemporaryHome::TemporaryHome()
{
    // Read before the first qputenv() below, or the temporary paths would be saved as the old
    // values.
    for (const QByteArray& name : kVariables)
        m_saved[name] = qgetenv(name.constData());
    const QString base = m_dir.path();
    qputenv("HOME", QFile::encodeName(base + "/home"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(base + "/config"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(base + "/data"));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(base + "/cache"));
    for (const char* folder : {"/home", "/config", "/data", "/cache"})
        QDir().mkpath(base + folder);
    UserDefaults::resetShared();
}

TemporaryHome::~TemporaryHome()
{
    for (const auto& [name, value] : m_saved)
        qputenv(name.constData(), value);
    UserDefaults::resetShared();
}

QString TemporaryHome::home() const
{
    return m_dir.path() + "/home";
}

QString TemporaryHome::configHome() const
{
    return m_dir.path() + "/config";
}

QString TemporaryHome::dataHome() const
{
    return m_dir.path() + "/data";
}

QString TemporaryHome::supportFolder() const
{
    return dataHome() + "/Quillbin";
}
