#include "AlternatingRuns.h"
#include "BenchHome.h"
#include "RunningQuillbin.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <cstdio>
#include <vector>

// Idle memory: Quillbin with 50 grid actions (each with a cached icon), 10 s after it serves the
// command line, beside a bare Qt Widgets program with a tray icon (bench_tray_floor) after the same
// idle time, on the offscreen platform and on X11 (a private Xvfb). Resident and proportional set
// sizes come from /proc/PID/smaps_rollup. The two programs are started in turn, round after round.
// Target: Quillbin at most 1.4 times the bare program, resident and proportional, on both platforms.
namespace {

constexpr int kActionCount = 50;
constexpr int kIconSide = 512;
constexpr int kIdleSeconds = 10;
constexpr int kRounds = 3;
constexpr double kTargetRatio = 1.4;

struct Memory
{
    double rssMiB = -1;
    double pssMiB = -1;
};

Memory readMemory(qint64 pid)
{
    QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    Memory memory;
    if (!rollup.open(QIODevice::ReadOnly))
        return memory;
    for (const QByteArray& line : rollup.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 2)
            continue;
        if (fields[0] == "Rss:")
            memory.rssMiB = fields[1].toDouble() / 1024;
        else if (fields[0] == "Pss:")
            memory.pssMiB = fields[1].toDouble() / 1024;
    }
    return memory;
}

Memory idleMemoryOf(QProcess& process)
{
    QThread::sleep(kIdleSeconds);
    const Memory memory = process.state() == QProcess::Running ? readMemory(process.processId()) : Memory {};
    RunningQuillbin::stop(process);
    return memory;
}

Memory measureQuillbin(const QProcessEnvironment& environment, const QString& busAddress)
{
    QProcess quillbin;
    if (!RunningQuillbin::start(quillbin, environment, busAddress)) {
        std::fprintf(stderr, "Quillbin did not start serving the command line\n");
        RunningQuillbin::stop(quillbin);
        return {};
    }
    return idleMemoryOf(quillbin);
}

Memory measureFloor(const QProcessEnvironment& environment, const QString& busAddress)
{
    QProcess floor;
    QProcessEnvironment withBus = environment;
    withBus.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
    floor.setProcessEnvironment(withBus);
    floor.setStandardErrorFile(QProcess::nullDevice());
    floor.start(QStringLiteral(TRAY_FLOOR_PROGRAM));
    if (!floor.waitForStarted(30000)) {
        std::fprintf(stderr, "the tray floor program did not start\n");
        return {};
    }
    return idleMemoryOf(floor);
}

// A private X server; its display name, or empty when none could be started.
QString startXvfb(QProcess& server)
{
    server.setStandardErrorFile(QProcess::nullDevice());
    server.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
    while (!server.canReadLine() && server.waitForReadyRead(10000)) { }
    const QString number = QString::fromUtf8(server.readLine().trimmed());
    return number.isEmpty() ? QString() : QStringLiteral(":") + number;
}

bool report(const char* platform, const std::vector<Memory>& quillbin, const std::vector<Memory>& floor)
{
    std::vector<double> rss[2];
    std::vector<double> pss[2];
    std::vector<double> rssRatios;
    std::vector<double> pssRatios;
    for (std::size_t round = 0; round < quillbin.size(); ++round) {
        if (quillbin[round].rssMiB < 0 || floor[round].rssMiB < 0)
            return false;
        rss[0].push_back(quillbin[round].rssMiB);
        rss[1].push_back(floor[round].rssMiB);
        pss[0].push_back(quillbin[round].pssMiB);
        pss[1].push_back(floor[round].pssMiB);
        rssRatios.push_back(quillbin[round].rssMiB / floor[round].rssMiB);
        pssRatios.push_back(quillbin[round].pssMiB / floor[round].pssMiB);
    }
    const double rssRatio = AlternatingRuns::median(rssRatios);
    const double pssRatio = AlternatingRuns::median(pssRatios);
    std::printf("%-9s Quillbin RSS %6.1f MiB  PSS %6.1f MiB   bare tray program RSS %6.1f MiB  PSS %6.1f MiB\n",
                platform, AlternatingRuns::median(rss[0]), AlternatingRuns::median(pss[0]),
                AlternatingRuns::median(rss[1]), AlternatingRuns::median(pss[1]));
    std::printf("%-9s RSS %.2fx  PSS %.2fx the bare program   target: at most %.2fx   %s\n", platform, rssRatio,
                pssRatio, kTargetRatio, rssRatio <= kTargetRatio && pssRatio <= kTargetRatio ? "MET" : "NOT MET");
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const BenchHome home;
    qputenv("QUILLBIN_SHARE_DIR", QUILLBIN_SHARE_DIR_BUILD);
    if (!RunningQuillbin::writeGrid(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Quillbin"), kActionCount,
                                    kIconSide))
        return 1;

    QProcess daemon;
    const QString busAddress = RunningQuillbin::startPrivateBus(daemon);
    if (busAddress.isEmpty()) {
        std::fprintf(stderr, "dbus-daemon did not start\n");
        return 1;
    }
    QProcess xvfb;
    const QString display = startXvfb(xvfb);

    QProcessEnvironment base = QProcessEnvironment::systemEnvironment();
    base.remove(QStringLiteral("WAYLAND_DISPLAY"));
    base.remove(QStringLiteral("DISPLAY"));
    struct Platform
    {
        const char* name;
        QProcessEnvironment environment;
    };
    std::vector<Platform> platforms;
    QProcessEnvironment offscreen = base;
    offscreen.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    platforms.push_back({"offscreen", offscreen});
    if (!display.isEmpty()) {
        QProcessEnvironment xcb = base;
        xcb.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        xcb.insert(QStringLiteral("DISPLAY"), display);
        platforms.push_back({"xcb", xcb});
    } else {
        std::fprintf(stderr, "Xvfb did not start: xcb is not measured\n");
    }

    std::printf("Idle memory after %d s, %d grid actions, %d rounds of Quillbin and the bare tray program in turn\n",
                kIdleSeconds, kActionCount, kRounds);
    std::fflush(stdout);
    int status = 0;
    for (const Platform& platform : platforms) {
        std::vector<Memory> quillbin;
        std::vector<Memory> floor;
        for (int round = 0; round < kRounds; ++round) {
            quillbin.push_back(measureQuillbin(platform.environment, busAddress));
            floor.push_back(measureFloor(platform.environment, busAddress));
        }
        if (!report(platform.name, quillbin, floor)) {
            std::fprintf(stderr, "%s: a program did not run to its measurement\n", platform.name);
            status = 1;
        }
    }
    RunningQuillbin::stop(xvfb);
    RunningQuillbin::stop(daemon);
    return status;
}
