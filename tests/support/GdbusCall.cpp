/*
 * Builds a gdbus command line, runs it directly or through setpriv, and collects its exit code and
 * output. Where the call could not be made or did not finish in time, the default result with exit
 * code -1 comes back.
 */
#include "GdbusCall.h"

#include "support/WaitFor.h"

#include <QProcess>

#include <pwd.h>

GdbusCall::Result GdbusCall::run() const
{
    const QStringList gdbusArguments = QStringList {"call",          "--address", address,    "--dest", destination,
                                                    "--object-path", objectPath,  "--method", method}
        + arguments;
    QProcess call;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The other user cannot read root's home, where the bus library looks first.
    environment.insert("HOME", "/tmp");
    call.setProcessEnvironment(environment);
    Result result;
    if (asOtherUser) {
        const passwd* nobody = ::getpwnam("nobody");
        if (!nobody)
            return result;
        // setpriv replaces itself with gdbus, so the exit code read below is that of gdbus.
        call.start("setpriv",
                   QStringList {"--reuid=" + QString::number(nobody->pw_uid),
                                "--regid=" + QString::number(nobody->pw_gid), "--clear-groups", "gdbus"}
                       + gdbusArguments);
    } else {
        call.start("gdbus", gdbusArguments);
    }
    // QProcess::waitForFinished() would not run this thread's event loop, and an object served
    // from it could never answer.
    if (!call.waitForStarted() || !waitFor([&] { return call.state() == QProcess::NotRunning; }))
        return result;
    // A crash also gives -1, while an error gdbus reports itself keeps its own exit code.
    result.exitCode = call.exitStatus() == QProcess::NormalExit ? call.exitCode() : -1;
    result.output = QString::fromLocal8Bit(call.readAllStandardOutput()).trimmed();
    result.errors = QString::fromLocal8Bit(call.readAllStandardError());
    return result;
}
