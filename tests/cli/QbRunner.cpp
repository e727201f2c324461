#include "QbRunner.h"

#include <QProcess>
#include <QSignalSpy>

QbResult runQb(const QStringList& arguments, const QString& busAddress, const QString& workingDirectory, int timeoutMs)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DBUS_SESSION_BUS_ADDRESS",
                       busAddress.isEmpty() ? QStringLiteral("unix:path=/nonexistent/qb-test-bus") : busAddress);
    process.setProcessEnvironment(environment);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);

    QSignalSpy finished(&process, &QProcess::finished);
    process.start(QStringLiteral(QUILLBIN_BIN_DIR "/qb"), arguments);
    if (!finished.wait(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {process.readAllStandardOutput(), process.readAllStandardError(), -1};
    }
    const int exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return {process.readAllStandardOutput(), process.readAllStandardError(), exitCode};
}
