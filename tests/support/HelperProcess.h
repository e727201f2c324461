#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// One of the test helper programs (tests/<suite>/helpers/<name>_main.cpp) run as a child process
// that the test talks to in lines: it writes requests to its standard input and waits for the lines
// the helper prints. The helper's standard input is closed when the object ends, which ends it.
class HelperProcess
{
public:
    // The variables are set in the helper's environment over the test's own.
    HelperProcess(const QString& name, const QProcessEnvironment& variables);
    ~HelperProcess();

    void writeLine(const QByteArray& line);
    // Waits until the helper has printed that many lines, and answers all it printed so far.
    QStringList waitForLines(qsizetype count);
    // What it printed so far, without waiting.
    QStringList linesSoFar();

private:
    QProcess m_process;
    QString m_output;
};
