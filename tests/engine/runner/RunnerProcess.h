#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

// Plays the application's side of a script run: starts the runner as the application does (the
// interpreter links, the lib folder as working folder, a process group of its own) and answers
// every chunk of output with a line feed, and a "Select_Folder" question with the folder it was given.
class RunnerProcess
{
public:
    explicit RunnerProcess(const QString& descriptionPath);
    ~RunnerProcess();

    void setFolderAnswer(const QByteArray& answer) { m_folderAnswer = answer; }
    void unsetEnvironment(const QString& name);

    void start();
    bool waitForFinished();
    bool waitForOutput(const QByteArray& text);
    void terminateGroup();

    QByteArray output() const { return m_output; }
    QStringList lines() const;
    int exitCode() const { return m_process.exitCode(); }
    QProcess::ExitStatus exitStatus() const { return m_process.exitStatus(); }
    bool succeeded() const { return exitStatus() == QProcess::NormalExit && exitCode() == 0; }

    static QString actionsFolder();
    static QString libFolder();
    static QString rubyInterpreter();
    static QString pythonInterpreter();

private:
    void readChunk();

    QProcess m_process;
    QProcessEnvironment m_environment;
    QByteArray m_output;
    QByteArray m_folderAnswer = "0";
    qint64 m_processGroup = 0;
};
