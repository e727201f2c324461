#pragma once

#include <QByteArray>
#include <QObject>

class QSocketNotifier;

// The standard error of a program that starts applications which outlive it and inherit it. This side
// keeps the pipe's read end open until the last writer has closed it, so that an application writing
// there after the program ended is never ended by a closed pipe (SIGPIPE); the first words written are
// kept for the program's report, and the rest is read and dropped, so nothing grows.
class OutlivingErrorPipe : public QObject
{
public:
    // How much of what is written is kept.
    static constexpr qsizetype kKeptBytes = 16 * 1024;

    // nullptr, with why in *error, when no pipe could be made.
    static OutlivingErrorPipe* create(QString* error);
    ~OutlivingErrorPipe() override;

    // The end the program writes to, to be made its standard error in the child process.
    int writeEnd() const { return m_writeEnd; }
    // The program has started, or could not start: this side writes nothing.
    void closeWriteEnd();
    // What was written until now, up to kKeptBytes.
    QByteArray takeWords();
    // Reads and drops the rest until every writer has closed the pipe, then deletes itself.
    void drainThenDelete();

private:
    OutlivingErrorPipe(int readEnd, int writeEnd);
    // False once every writer has closed the pipe.
    bool readAvailable();

    int m_readEnd;
    int m_writeEnd;
    QSocketNotifier* m_notifier;
    QByteArray m_words;
    bool m_deleteAtEnd = false;
};
