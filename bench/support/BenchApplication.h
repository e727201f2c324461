#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// The built Quillbin running as a child process for a benchmark, on a session bus of its own that it
// shares with the qb the benchmark runs, with the benchmark's HOME and the offscreen platform.
class BenchApplication
{
public:
    BenchApplication();
    // Ends the application as a session does, then its bus.
    ~BenchApplication();

    // Starts the bus and the application and waits until the application answers the command line;
    // false (after a line on standard error) when either did not come up.
    bool start();
    // Runs the built qb with the arguments and returns its exit status, -1 when it could not run.
    int runQb(const QStringList& arguments);
    // The application's resident memory now or at its peak so far, in MiB, from /proc.
    double residentMiB() const;
    double peakResidentMiB() const;
    // The processor time the application has used so far, user and system, in seconds.
    double processorSeconds() const;

private:
    QProcess m_bus;
    QProcess m_application;
    QString m_busAddress;
};
