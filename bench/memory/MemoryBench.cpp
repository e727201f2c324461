#include "AlternatingRuns.h"
#include "BenchHome.h"
#include "ColdIcons.h"
#include "RunningQuillbin.h"
#include "ThemeIcons.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <cstdio>
#include <vector>

// Memory as a user's session sees it: Quillbin with 50 grid actions whose icons are real pictures of
// varied content at 512 px (the Adwaita theme's, stored as a user's own) idle 10 s after it serves the
// command line, then after the grid has been opened and closed once with qb, beside a bare Qt Widgets program with a
// tray icon (bench_tray_floor) after the same idle time. Both run on the offscreen platform and on X11 (a private Xvfb
// with trayer as the tray host, so both tray icons are embedded), started in turn, round after round. Every opening
// measured is a new user's first: no small copies of the icons made yet, and the icon files out of the page cache. Then
// the grid is opened and closed once at 200 and at 1,000 grid actions, to see what each further item costs. Resident
// (RSS), unique (USS: private pages) and proportional (PSS) sizes come from /proc/PID/smaps_rollup. PSS moves with
// whatever else runs on the machine, and the bare program's few private pages make any USS ratio large, so both are
// printed and not judged. Targets: idle RSS at most 1.4 times the bare program's; RSS after one opening and closing of
// the 50-item grid at most 1.5 times the idle RSS; at most 50 KiB more RSS per further grid item at 200 and at 1,000
// items.
namespace {

constexpr int kActionCount = 50;
constexpr int kGrowthCounts[] = {200, 1000};
constexpr int kIdleSeconds = 10;
constexpr int kSettleSeconds = 3;
constexpr int kRounds = 3;
constexpr double kIdleTargetRatio = 1.4;
constexpr double kOpenedTargetRatio = 1.5;
constexpr double kGrowthTargetKiB = 50;

struct Memory
{
    double rssMiB = -1;
    double ussMiB = -1;
    double pssMiB = -1;

    bool isValid() const { return rssMiB >= 0; }
};

struct QuillbinMemory
{
    Memory idle;
    Memory opened; // after one opening and closing of the grid
    // The icon files as they left the page cache before the opening.
    ColdIcons::Dropped dropped;
};

Memory readMemory(qint64 pid)
{
    QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    Memory memory;
    if (!rollup.open(QIODevice::ReadOnly))
        return memory;
    double privateKiB = 0;
    for (const QByteArray& line : rollup.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 2)
            continue;
        if (fields[0] == "Rss:")
            memory.rssMiB = fields[1].toDouble() / 1024;
        else if (fields[0] == "Pss:")
            memory.pssMiB = fields[1].toDouble() / 1024;
        else if (fields[0] == "Private_Clean:" || fields[0] == "Private_Dirty:")
            privateKiB += fields[1].toDouble();
    }
    memory.ussMiB = privateKiB / 1024;
    return memory;
}

Memory memoryOf(const QProcess& process)
{
    return process.state() == QProcess::Running ? readMemory(process.processId()) : Memory {};
}

bool runQb(const QProcessEnvironment& environment, const QString& command)
{
    QProcess qb;
    qb.setProcessEnvironment(environment);
    qb.setStandardOutputFile(QProcess::nullDevice());
    qb.setStandardErrorFile(QProcess::nullDevice());
    qb.start(QStringLiteral(QUILLBIN_BIN_DIR "/qb"), {command});
    return qb.waitForFinished(120000) && qb.exitStatus() == QProcess::NormalExit && qb.exitCode() == 0;
}

QuillbinMemory measureQuillbin(const QProcessEnvironment& environment, const QString& busAddress)
{
    QProcess quillbin;
    QuillbinMemory memory;
    if (!ColdIcons::removeShownCopies(RunningQuillbin::supportFolder())) {
        std::fprintf(stderr, "the small copies of the icons could not be removed\n");
        return memory;
    }
    if (!RunningQuillbin::start(quillbin, environment, busAddress)) {
        std::fprintf(stderr, "Quillbin did not start serving the command line\n");
        RunningQuillbin::stop(quillbin);
        return memory;
    }
    QThread::sleep(kIdleSeconds);
    memory.idle = memoryOf(quillbin);
    QProcessEnvironment withBus = environment;
    withBus.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
    memory.dropped = ColdIcons::dropFromPageCache(RunningQuillbin::supportFolder());
    if (runQb(withBus, QStringLiteral("open"))) {
        QThread::sleep(kSettleSeconds);
        if (runQb(withBus, QStringLiteral("close"))) {
            QThread::sleep(kSettleSeconds);
            memory.opened = memoryOf(quillbin);
        }
    }
    if (!memory.opened.isValid())
        std::fprintf(stderr, "qb could not open and close the grid\n");
    RunningQuillbin::stop(quillbin);
    return memory;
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
    QThread::sleep(kIdleSeconds);
    const Memory memory = memoryOf(floor);
    RunningQuillbin::stop(floor);
    return memory;
}

double median(const std::vector<Memory>& samples, double Memory::*figure)
{
    std::vector<double> values;
    for (const Memory& sample : samples)
        values.push_back(sample.*figure);
    return AlternatingRuns::median(values);
}

const char* verdict(bool met)
{
    return met ? "MET" : "NOT MET";
}

// The 50-item rounds; false when a program did not run to its measurement.
bool reportRounds(const char* platform,
                  const std::vector<QuillbinMemory>& quillbin,
                  const std::vector<Memory>& floor,
                  double* openedRss)
{
    std::vector<Memory> idle;
    std::vector<Memory> opened;
    std::vector<double> rssRatios;
    std::vector<double> ussRatios;
    std::vector<double> openedRatios;
    for (std::size_t round = 0; round < quillbin.size(); ++round) {
        if (!quillbin[round].idle.isValid() || !quillbin[round].opened.isValid() || !floor[round].isValid())
            return false;
        idle.push_back(quillbin[round].idle);
        opened.push_back(quillbin[round].opened);
        rssRatios.push_back(quillbin[round].idle.rssMiB / floor[round].rssMiB);
        ussRatios.push_back(quillbin[round].idle.ussMiB / floor[round].ussMiB);
        openedRatios.push_back(quillbin[round].opened.rssMiB / quillbin[round].idle.rssMiB);
    }
    const auto line = [platform](const char* what, const std::vector<Memory>& samples) {
        std::printf("%-9s %-32s RSS %6.1f MiB  USS %6.1f MiB  PSS %6.1f MiB\n", platform, what,
                    median(samples, &Memory::rssMiB), median(samples, &Memory::ussMiB),
                    median(samples, &Memory::pssMiB));
    };
    line("bare tray program, idle", floor);
    line("Quillbin, idle", idle);
    line("Quillbin, grid opened and closed", opened);
    const double rssRatio = AlternatingRuns::median(rssRatios);
    const double ussRatio = AlternatingRuns::median(ussRatios);
    const double openedRatio = AlternatingRuns::median(openedRatios);
    std::printf("%-9s idle beside the bare program: RSS %.2fx   target: at most %.2fx   %s   (USS %.2fx)\n", platform,
                rssRatio, kIdleTargetRatio, verdict(rssRatio <= kIdleTargetRatio), ussRatio);
    std::printf("%-9s after one opening of %d items beside idle: RSS %.2fx   target: at most %.2fx   %s\n", platform,
                kActionCount, openedRatio, kOpenedTargetRatio, verdict(openedRatio <= kOpenedTargetRatio));
    ColdIcons::Dropped mostCached;
    for (const QuillbinMemory& round : quillbin) {
        if (round.dropped.stillCached >= mostCached.stillCached)
            mostCached = round.dropped;
    }
    std::printf("%-9s page cache: at most %lld of the %d icon files' %lld pages still cached after dropping them\n",
                platform, static_cast<long long>(mostCached.stillCached), mostCached.files,
                static_cast<long long>(mostCached.pages));
    *openedRss = median(opened, &Memory::rssMiB);
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const BenchHome home;
    qputenv("QUILLBIN_SHARE_DIR", QUILLBIN_SHARE_DIR_BUILD);

    QProcess daemon;
    const QString busAddress = RunningQuillbin::startPrivateBus(daemon);
    if (busAddress.isEmpty()) {
        std::fprintf(stderr, "dbus-daemon did not start\n");
        return 1;
    }
    QProcess xvfb;
    const QString display = RunningQuillbin::startXvfb(xvfb);
    QProcess trayHost;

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
        if (!RunningQuillbin::startTrayHost(trayHost, xcb))
            std::fprintf(stderr, "trayer did not start: the tray icons are not embedded on xcb\n");
        platforms.push_back({"xcb", xcb});
    } else {
        std::fprintf(stderr, "Xvfb did not start: xcb is not measured\n");
    }

    std::printf("Memory after %d s idle, and after the grid was opened and closed once with qb, %d grid actions "
                "with varied 512 px icons, no small copies of them yet and their files dropped from the page cache "
                "(%s), %d rounds of Quillbin and the bare tray program in turn\n",
                kIdleSeconds, kActionCount, ColdIcons::method(), kRounds);
    std::fflush(stdout);
    int status = 0;
    for (const Platform& platform : platforms) {
        if (!ThemeIcons::writeFreshGrid(kActionCount))
            return 1;
        std::vector<QuillbinMemory> quillbin;
        std::vector<Memory> floor;
        for (int round = 0; round < kRounds; ++round) {
            quillbin.push_back(measureQuillbin(platform.environment, busAddress));
            floor.push_back(measureFloor(platform.environment, busAddress));
        }
        double openedRss = -1;
        if (!reportRounds(platform.name, quillbin, floor, &openedRss)) {
            std::fprintf(stderr, "%s: a program did not run to its measurement\n", platform.name);
            status = 1;
            continue;
        }
        for (const int count : kGrowthCounts) {
            if (!ThemeIcons::writeFreshGrid(count))
                return 1;
            const QuillbinMemory larger = measureQuillbin(platform.environment, busAddress);
            if (!larger.opened.isValid()) {
                status = 1;
                continue;
            }
            const double perItemKiB = (larger.opened.rssMiB - openedRss) * 1024 / (count - kActionCount);
            std::printf("%-9s %4d items opened and closed: RSS %6.1f MiB, %+.1f KiB per item beyond %d   target: at "
                        "most %.0f KiB   %s   (%lld of %lld icon file pages still cached)\n",
                        platform.name, count, larger.opened.rssMiB, perItemKiB, kActionCount, kGrowthTargetKiB,
                        verdict(perItemKiB <= kGrowthTargetKiB), static_cast<long long>(larger.dropped.stillCached),
                        static_cast<long long>(larger.dropped.pages));
            std::fflush(stdout);
        }
    }
    RunningQuillbin::stop(trayHost);
    RunningQuillbin::stop(xvfb);
    RunningQuillbin::stop(daemon);
    return status;
}
