#pragma once

#include <QString>
#include <QTemporaryDir>

// Points HOME and the XDG configuration, data and cache folders at new folders inside a temporary
// folder, so that a benchmark never reads or writes a real user's files. All of it goes with the object.
class BenchHome
{
public:
    BenchHome();

    // The temporary folder holding the others, for files of the benchmark's own.
    QString path() const { return m_root.path(); }

private:
    QTemporaryDir m_root;
};
