#include "AlternatingRuns.h"
#include "BenchHome.h"
#include "GeneratedActions.h"
#include "ProcessMemory.h"
#include "RoundOrder.h"
#include "RunningQuillbin.h"
#include "TrayDesktop.h"
#include "TrayIconWatch.h"
#include "engine/database/GridDatabase.h"
#include "engine/icons/Icons.h"
#include "platform/os/DirectoryLocations.h"
#include "platform/os/UserDefaults.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QThread>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <vector>

// The real Quillbin started on the offscreen platform, from the start of its process to the end of
// its start-up sequence (the log line that marks it), in three homes:
// - a known installation with 200 grid actions (each with a cached icon) and 500 installed actions;
// - the baseline: a known installation with an empty grid and no installed actions;
// - a new user's first start, where the grid database is made and filled with the defaults.
// Start-up reads the grid database and scans the 500 actions; it reads no icon and lays out no label,
// since the grid is drawn when it first opens (bench_grid_open measures that opening). Targets: the known
// installation starts in under 300 ms, and the 200 grid actions and 500 installed actions add under
// 50 ms to the baseline.
// Beside them, on an X display with a window manager and an XEmbed tray host, the known installation
// and a bare Qt Widgets program with a tray icon (bench_tray_floor) are each timed from the start of
// the process to their tray icon shown in the host: its window embedded in the panel and viewable,
// which is when a user sees it (TrayIconWatch). Neither has a StatusNotifierItem host on the private
// bus, so both fall back to the XEmbed tray as they would on such a desktop. Then each idles and its
// resident memory is read, Quillbin's once its start-up sequence has finished. Targets: Quillbin's
// icon shows within 1.5 times the bare program's time, at an idle RSS of at most 1.4 times its.
// All five starts take turns, round after round, in orders that even out which starts after which.
namespace {

constexpr int kGridActionCount = 200;
constexpr int kCatalogueCount = 500;
constexpr int kRounds = 20;
constexpr int kWarmupRounds = 2;
constexpr double kTargetMs = 300;
constexpr double kAddedTargetMs = 50;
constexpr double kIconRatioTarget = 1.5;
constexpr double kMemoryRatioTarget = 1.4;
constexpr int kWaitMilliseconds = 30000;
// Memory is read this long after the start-up, once what it left for later has run.
constexpr unsigned long kIdleMilliseconds = 2000;
const QByteArray kFinishedMark = "Start-up sequence finished";

bool fillGrid()
{
    GridDatabase database(DirectoryLocations::gridDatabasePath());
    if (!database.loadDatabase())
        return false;
    Icons icons(DirectoryLocations::iconsDirectory());
    QImage icon(512, 512, QImage::Format_ARGB32);
    icon.fill(Qt::darkCyan);
    database.runQuery(QStringLiteral("BEGIN"));
    for (int index = 0; index < kGridActionCount; ++index) {
        const QVariantMap dict {
            {QStringLiteral("name"), QStringLiteral("Upload %1").arg(index)},
            {QStringLiteral("services_key"), QString(QChar('A' + index % 26))},
            {QStringLiteral("type"), QStringLiteral("Generated Action %1").arg(index)},
            {QStringLiteral("category_id"), qint64(2)},
            {QStringLiteral("position"), qint64(index)},
            {QStringLiteral("bundled_icon"), QVariant()},
            {QStringLiteral("using_default_icon"), 0},
        };
        const QVariantMap values {
            {QStringLiteral("server"), QStringLiteral("host%1.example.org").arg(index)},
            {QStringLiteral("username"), QStringLiteral("user%1").arg(index)},
            {QStringLiteral("path"), QStringLiteral("/srv/uploads/%1").arg(index)},
        };
        const std::optional<qint64> actionId = database.addAction(dict, values);
        if (!actionId)
            return false;
        icons.saveIcon(icon, *actionId);
    }
    database.runQuery(QStringLiteral("COMMIT"));
    return true;
}

// The settings of an installation that has been started before, written to disk. Its user has
// dismissed the upgrade promotion for good, as most who start it often have.
bool writeSettings()
{
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    defaults.setValue(QStringLiteral("NumLaunches"), qint64(10));
    defaults.setValue(QStringLiteral("DontShowQuillbin5PromotionAgain"), true);
    defaults.setValue(QStringLiteral("CurrentAppVersion"), 4.0);
    defaults.setValue(QStringLiteral("AssignedServiceKeys"), true);
    defaults.setValue(QStringLiteral("LaunchAtLogin"), false);
    const bool written = defaults.synchronize();
    UserDefaults::resetShared();
    return written;
}

// The environment of a home made by BenchHome, for the application started on the private bus.
QProcessEnvironment launchEnvironment(const QString& busAddress)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("quillbin.shell.info=true"));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
    environment.remove(QStringLiteral("QUILLBIN_SHARE_DIR"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return environment;
}

double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Reads Quillbin's log until it marks the end of its start-up; false when it never does.
bool waitForFinishedMark(QProcess& quillbin)
{
    QByteArray log;
    bool finished = false;
    while (!finished && quillbin.waitForReadyRead(kWaitMilliseconds)) {
        log += quillbin.readAllStandardError();
        finished = log.contains(kFinishedMark);
    }
    if (!finished)
        std::fprintf(stderr, "Quillbin never finished its start-up:\n%s\n", log.constData());
    return finished;
}

void end(QProcess& process)
{
    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    process.waitForFinished(kWaitMilliseconds);
}

// Milliseconds until Quillbin marked the end of its start-up, or a negative number when it never did.
double timedLaunch(const QProcessEnvironment& environment)
{
    QProcess quillbin;
    quillbin.setProcessEnvironment(environment);
    quillbin.setReadChannel(QProcess::StandardError);
    const auto started = std::chrono::steady_clock::now();
    quillbin.start(QStringLiteral(QUILLBIN_BIN_DIR "/Quillbin"), {});
    const bool finished = waitForFinishedMark(quillbin);
    const double milliseconds = millisecondsSince(started);
    end(quillbin);
    return finished ? milliseconds : -1;
}

// One start of a program with a tray icon on the tray desktop.
struct TrayLaunch
{
    double iconMs = -1;
    // Quillbin's end of start-up; unused for the bare program.
    double finishedMs = -1;
    double idleRssMiB = 0;
};

// Starts the program, times it to its tray icon shown, lets it finish its start-up (when it is
// Quillbin) and idle, and reads its resident memory. A negative time when the icon never showed.
TrayLaunch
timedTrayLaunch(const QString& program, const QProcessEnvironment& environment, const QString& display, bool isQuillbin)
{
    TrayLaunch launch;
    TrayIconWatch watch(display);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setReadChannel(QProcess::StandardError);
    if (!isQuillbin)
        process.setStandardErrorFile(QProcess::nullDevice());
    const auto started = std::chrono::steady_clock::now();
    process.start(program, {});
    const bool shown = watch.waitForIcon(process.processId(), std::chrono::milliseconds(kWaitMilliseconds));
    launch.iconMs = shown ? millisecondsSince(started) : -1;
    if (shown && isQuillbin) {
        const bool finished = waitForFinishedMark(process);
        launch.finishedMs = finished ? millisecondsSince(started) : -1;
        launch.iconMs = finished ? launch.iconMs : -1;
    }
    if (launch.iconMs >= 0) {
        QThread::msleep(kIdleMilliseconds);
        launch.idleRssMiB = ProcessMemory::statusMiB(QString::number(process.processId()), "VmRSS");
    } else {
        std::fprintf(stderr, "%s never showed its tray icon\n", qPrintable(program));
    }
    end(process);
    return launch;
}

void printFigures(const char* name, const std::vector<double>& samples, const char* unit = "ms")
{
    std::vector<double> sorted = samples;
    std::sort(sorted.begin(), sorted.end());
    std::printf("  %-44s median %7.1f %s   min %7.1f %s   max %7.1f %s\n", name, AlternatingRuns::median(samples), unit,
                sorted.front(), unit, sorted.back(), unit);
}

void printRatio(const char* name, double ratio, double target)
{
    std::printf("%s: %.2fx   target: at most %.1fx   %s\n", name, ratio, target, ratio <= target ? "MET" : "NOT MET");
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QUILLBIN_SHARE_DIR"))
        qputenv("QUILLBIN_SHARE_DIR", QUILLBIN_SHARE_DIR_BUILD);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QProcess bus;
    const QString busAddress = RunningQuillbin::startPrivateBus(bus);
    if (busAddress.isEmpty()) {
        std::fprintf(stderr, "no private session bus could be started (dbus-daemon)\n");
        return 1;
    }

    // Each home points the environment at itself when made; the environment is taken from it then.
    const auto firstHome = std::make_unique<BenchHome>();
    const QProcessEnvironment first = launchEnvironment(busAddress);
    const QString firstDatabase = DirectoryLocations::gridDatabasePath();
    const QString firstSettings = UserDefaults::standardFilePath();

    const auto emptyHome = std::make_unique<BenchHome>();
    if (!GridDatabase(DirectoryLocations::gridDatabasePath()).loadDatabase() || !writeSettings()) {
        std::fprintf(stderr, "the empty installation could not be prepared\n");
        return 1;
    }
    const QProcessEnvironment empty = launchEnvironment(busAddress);

    const auto fullHome = std::make_unique<BenchHome>();
    QDir().mkpath(qEnvironmentVariable("HOME") + QStringLiteral("/Downloads"));
    GeneratedActions::install(DirectoryLocations::userActionsDirectory(), kCatalogueCount);
    if (!fillGrid() || !writeSettings()) {
        std::fprintf(stderr, "the grid database could not be prepared\n");
        return 1;
    }
    const QProcessEnvironment full = launchEnvironment(busAddress);

    const TrayDesktop desktop;
    if (!desktop.isRunning())
        return 1;
    // The same environment for both programs, each on the tray desktop.
    QProcessEnvironment onDesktop = full;
    onDesktop.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    onDesktop.insert(QStringLiteral("DISPLAY"), desktop.display());

    // Indices 0 to 2 are the offscreen homes, 3 Quillbin and 4 the bare program on the tray desktop.
    constexpr std::size_t kStarts = 5;
    const QProcessEnvironment* const homes[3] = {&full, &empty, &first};
    std::vector<double> samples[3];
    std::vector<TrayLaunch> trayLaunches[2];
    std::printf("Start-up, %d rounds of five starts in turn:\n", kRounds);
    std::fflush(stdout);
    for (int round = 0; round < kWarmupRounds + kRounds; ++round) {
        QFile::remove(firstDatabase);
        QFile::remove(firstSettings);
        double times[3] = {};
        TrayLaunch tray[2];
        for (const std::size_t index : RoundOrder::of(kStarts, static_cast<std::size_t>(round))) {
            if (index < 3)
                times[index] = timedLaunch(*homes[index]);
            else if (index == 3)
                tray[0]
                    = timedTrayLaunch(QStringLiteral(QUILLBIN_BIN_DIR "/Quillbin"), onDesktop, desktop.display(), true);
            else
                tray[1] = timedTrayLaunch(QStringLiteral(TRAY_FLOOR_PROGRAM), onDesktop, desktop.display(), false);
        }
        for (int index = 0; index < 3; ++index) {
            if (times[index] < 0)
                return 1;
            if (round >= kWarmupRounds)
                samples[index].push_back(times[index]);
        }
        for (int index = 0; index < 2; ++index) {
            if (tray[index].iconMs < 0)
                return 1;
            if (round >= kWarmupRounds)
                trayLaunches[index].push_back(tray[index]);
        }
    }
    bus.terminate();
    bus.waitForFinished(kWaitMilliseconds);

    std::printf("To the end of start-up, offscreen:\n");
    printFigures("200 grid and 500 installed actions", samples[0]);
    printFigures("empty grid, nothing installed", samples[1]);
    printFigures("first launch", samples[2]);
    std::vector<double> added;
    for (std::size_t round = 0; round < samples[0].size(); ++round)
        added.push_back(samples[0][round] - samples[1][round]);
    const double known = AlternatingRuns::median(samples[0]);
    const double addedMedian = AlternatingRuns::median(added);
    std::printf("known installation: %.1f ms   target: under %.0f ms   %s\n", known, kTargetMs,
                known < kTargetMs ? "MET" : "NOT MET");
    std::printf("added by 200 grid and 500 installed actions beside the empty installation: %.1f ms   target: "
                "under %.0f ms   %s\n",
                addedMedian, kAddedTargetMs, addedMedian < kAddedTargetMs ? "MET" : "NOT MET");

    std::vector<double> icon[2];
    std::vector<double> rss[2];
    std::vector<double> finished;
    for (int index = 0; index < 2; ++index) {
        for (const TrayLaunch& launch : trayLaunches[index]) {
            icon[index].push_back(launch.iconMs);
            rss[index].push_back(launch.idleRssMiB);
        }
    }
    for (const TrayLaunch& launch : trayLaunches[0])
        finished.push_back(launch.finishedMs);
    std::printf("On X11 with openbox and trayer, from the start of the process:\n");
    printFigures("Quillbin (known installation) to its icon", icon[0]);
    printFigures("bare tray program to its icon", icon[1]);
    printFigures("Quillbin to the end of its start-up", finished);
    printFigures("Quillbin idle RSS", rss[0], "MiB");
    printFigures("bare tray program idle RSS", rss[1], "MiB");
    printRatio("Quillbin's tray icon beside the bare program's", AlternatingRuns::medianRatio(icon[0], icon[1]),
               kIconRatioTarget);
    printRatio("Quillbin's idle RSS beside the bare program's", AlternatingRuns::medianRatio(rss[0], rss[1]),
               kMemoryRatioTarget);
    return 0;
}
