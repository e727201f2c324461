/*
 * Runs the application and its D-Bus daemon as child processes and reads the application's costs
 * from /proc. start reads the bus address from the daemon's output and passes it on in the
 * environment; runQb uses the same address, so it has to come after start. The figures are looked
 * up by the application's process id at each call, so they belong to the moment of asking.
 */
#include "BenchApplication.h"

#include "ProcessMemory.h"
#include "RunningQuillbin.h"

#include <QFile>

#include <cstdio>
#include <unistd.h>

BenchApplication::BenchApplication() = default;

BenchApplication::~BenchApplication()
{
    // The application ends before the bus it is connected to, and gets 30 seconds to end by itself
    // before it is killed.
    if (m_application.state() != QProcess::NotRunning) {
        m_application.terminate();
        if (!m_application.waitForFinished(30000))
            m_application.kill();
        m_application.waitForFinished();
    }
    if (m_bus.state() != QProcess::NotRunning) {
        m_bus.terminate();
        m_bus.waitForFinished();
    }
}

bool BenchApplication::start()
{
    m_bus.setStandardErrorFile(QProcess::nullDevice());
    // --nofork keeps the daemon as this QProcess's own child, so the destructor can end it.
    m_bus.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address"});
    // The address may arrive in pieces: wait for a whole line, and give up when nothing comes for
    // 10 seconds or the daemon ends.
    while (!m_bus.canReadLine() && m_bus.waitForReadyRead(10000)) { }
    m_busAddress = QString::fromUtf8(m_bus.readLine().trimmed());
    if (m_busAddress.isEmpty()) {
        std::fprintf(stderr, "dbus-daemon did not start\n");
        return false;
    }

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_busAddress);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    m_application.setProcessEnvironment(environment);
    m_application.setStandardOutputFile(QProcess::nullDevice());
    m_application.setStandardErrorFile(QProcess::nullDevice());
    m_application.start(QStringLiteral(QUILLBIN_BIN_DIR "/Quillbin"));

    const bool serving = RunningQuillbin::waitUntilServing(m_busAddress, m_application);
    if (!serving)
        std::fprintf(stderr, "Quillbin did not come up\n");
    return serving;
}

int BenchApplication::runQb(const QStringList& arguments)
{
    QProcess qb;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_busAddress);
    qb.setProcessEnvironment(environment);
    qb.setStandardOutputFile(QProcess::nullDevice());
    qb.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    qb.start(QStringLiteral(QUILLBIN_BIN_DIR "/qb"), arguments);
    // Waits without a time limit; a crash gives -1 just as a failed start does.
    if (!qb.waitForFinished(-1) || qb.exitStatus() != QProcess::NormalExit)
        return -1;
    return qb.exitCode();
}

double BenchApplication::residentMiB() const
{
    return ProcessMemory::statusMiB(QString::number(m_application.processId()), "VmRSS");
}

double BenchApplication::peakResidentMiB() const
{
    return ProcessMemory::statusMiB(QString::number(m_application.processId()), "VmHWM");
}

double BenchApplication::processorSeconds() const
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(m_application.processId()));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // The command name in parentheses may hold spaces; the fields counted here follow it.
    const QByteArray line = file.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    // utime and stime, the 14th and 15th fields of the whole line, in clock ticks.
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) / double(sysconf(_SC_CLK_TCK));
}
