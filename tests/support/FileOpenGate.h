#pragma once

#include <QList>
#include <QString>

// Holds every opening of one file until the test lets it through, so that a test knows for certain
// that a reader on another thread has come to the file and is waiting there. The kernel keeps the
// reader waiting (a permission event of fanotify, which takes root), so an ordinary file serves where
// a named pipe, which the application refuses, once did. Whatever is held goes through at the end.
class FileOpenGate
{
public:
    explicit FileOpenGate(const QString& path);
    ~FileOpenGate();
    FileOpenGate(const FileOpenGate&) = delete;
    FileOpenGate& operator=(const FileOpenGate&) = delete;

    // Whether the gate could be set up; why not in errorString().
    bool isValid() const { return m_group >= 0 && m_error.isEmpty(); }
    QString errorString() const { return m_error; }
    // Whether someone is waiting to open the file; never blocks.
    bool isHolding();
    // Lets every waiting opening through.
    void release();

private:
    int m_group = -1;
    // The kernel's descriptors of the waiting openings, to be answered.
    QList<int> m_waiting;
    QString m_error;
};
