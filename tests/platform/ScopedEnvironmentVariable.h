/*
 * Saves a variable's state before changing it and restores that state on destruction.
 */
#pragma once

#include <QByteArray>

// Sets (or, with an empty value, unsets) one environment variable while it lives.
class ScopedEnvironmentVariable
{
public:
    ScopedEnvironmentVariable(const char* name, const QByteArray& value)
        : m_name(name)
        , m_wasSet(qEnvironmentVariableIsSet(name))
        , m_saved(qgetenv(name))
    {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedEnvironmentVariable()
    {
        if (m_wasSet)
            qputenv(m_name, m_saved);
        else
            qunsetenv(m_name);
    }
    ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

private:
    // Only the pointer is kept, so the name must outlive this object, as a literal does.
    const char* m_name;
    // Tells an empty variable from an unset one; qgetenv returns an empty array for both.
    bool m_wasSet;
    QByteArray m_saved;
};
