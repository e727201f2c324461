#pragma once

#include <QByteArray>
#include <QObject>

class QSocketNotifier;

// The pipe that carries a script's standard output and standard error to the application. The runner
// reads it itself rather than through QProcess, because the output protocol needs to know what one
// read of the pipe returned and whether more output followed it at once. Main thread only.
class ScriptOutputPipe : public QObject
{
    Q_OBJECT
public:
    explicit ScriptOutputPipe(QObject* parent = nullptr);
    ~ScriptOutputPipe() override;

    // False when the pipe could not be made.
    bool isValid() const { return m_readEnd >= 0; }
    // The end the child process writes to; the child makes it its standard output and error.
    int writeEnd() const { return m_writeEnd; }
    // The parent's copy of the write end, closed once the child holds its own, so the end of the
    // output is seen when the child (and whatever it started) is gone.
    void closeWriteEnd();

    // One read of what the pipe holds now; empty when it holds nothing or has ended.
    QByteArray read();
    // How much the pipe holds when full: a read of that much found the writer blocked on a full pipe.
    qsizetype capacity() const { return m_capacity; }
    // Whether more output arrives within the given time.
    bool moreFollowsWithin(int milliseconds) const;
    bool atEnd() const { return m_atEnd; }
    // No more readyRead(): a pipe whose writer has gone stays readable, so a notifier nobody answers
    // would wake the event loop on every turn.
    void stopWatching();

signals:
    void readyRead();

private:
    int m_readEnd = -1;
    int m_writeEnd = -1;
    qsizetype m_capacity = 0;
    bool m_atEnd = false;
    QSocketNotifier* m_notifier = nullptr;
};
