#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// The built Quillbin run as a child process on the offscreen platform, with this test's HOME and
// XDG folders and either a given session bus or none at all. What it logs is collected as it comes.
class QuillbinProcess
{
public:
    // An empty bus address starts it with no session bus to find.
    explicit QuillbinProcess(const QString& busAddress);
    ~QuillbinProcess();

    void setWorkingDirectory(const QString& directory);
    bool start(const QStringList& arguments = {});

    bool isRunning() const;
    qint64 pid() const { return m_pid; }
    int exitCode() const { return m_process.exitCode(); }
    QString log();

    // Waits until the log holds the text, or the process has ended without it.
    bool waitForLog(const QString& text);
    bool waitForExit();
    // Ends it as the session does at logout; true when it quit cleanly.
    bool terminate();

private:
    QProcess m_process;
    QString m_log;
    qint64 m_pid = 0;
};
