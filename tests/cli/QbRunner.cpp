/*
 * Both entry points give a QProcess its environment and pass it to one helper, which starts qb,
 * waits in an event loop and collects the output and exit code.
 */
#include "QbRunner.h"

#include <QProcess>
#include <QSignalSpy>

namespace {

QbResult run(QProcess& process, const QStringList& arguments, int timeoutMs)
{
    // Connected before the start so that no finish goes unseen. A qb that cannot be started emits
    // no finish and runs into the time-out.
    QSignalSpy finished(&process, &QProcess::finished);
    process.start(QStringLiteral(QUILLBIN_BIN_DIR "/qb"), arguments);
    if (!finished.wait(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {process.readAllStandardOutput(), process.readAllStandardError(), -1};
    }
    // After a crash exitCode() means nothing, so that counts as -1 too.
    const int exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return {process.readAllStandardOutput(), process.readAllStandardError(), exitCode};
}

} // namespace

QbResult runQb(const QStringList& arguments, const QString& busAddress, const QString& workingDirectory, int timeoutMs)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A dead address, not an unset variable, keeps qb from falling back to the user's real bus.
    environment.insert("DBUS_SESSION_BUS_ADDRESS",
                       busAddress.isEmpty() ? QStringLiteral("unix:path=/nonexistent/qb-test-bus") : busAddress);
    process.setProcessEnvironment(environment);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    return run(process, arguments, timeoutMs);
}

QbResult runQbIn(const QProcessEnvironment& environment, const QStringList& arguments, int timeoutMs)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    return run(process, arguments, timeoutMs);
}
