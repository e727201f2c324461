#include "AlternatingRuns.h"
#include "BenchHome.h"
#include "GeneratedActions.h"
#include "RoundOrder.h"
#include "RunningQuillbin.h"
#include "engine/database/GridDatabase.h"
#include "engine/icons/Icons.h"
#include "platform/os/DirectoryLocations.h"
#include "platform/os/UserDefaults.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <vector>

// The real Quillbin started on the offscreen platform, from the start of its process to the end of
// its start-up sequence (the log line that marks it), in three homes started in turn, round after
// round, in turns that even out which home starts after which:
// - a known installation with 200 grid actions (each with a cached icon) and 500 installed actions;
// - the baseline: a known installation with an empty grid and no installed actions;
// - a new user's first start, where the grid database is made and filled with the defaults.
// Start-up reads the grid database and scans the 500 actions; it reads no icon and lays out no label,
// since the grid is drawn when it first opens (bench_grid_open measures that opening). Target: the known
// installation starts in under 300 ms, and the 200 grid actions and 500 installed actions add under
// 50 ms to the baseline.
namespace {

constexpr int kGridActionCount = 200;
constexpr int kCatalogueCount = 500;
constexpr int kRounds = 18;
constexpr int kWarmupRounds = 2;
constexpr double kTargetMs = 300;
constexpr double kAddedTargetMs = 50;
constexpr int kWaitMilliseconds = 30000;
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

// The settings of an installation that has been started before, written to disk.
bool writeSettings()
{
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    defaults.setValue(QStringLiteral("NumLaunches"), qint64(10));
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

// Milliseconds until Quillbin marked the end of its start-up, or a negative number when it never did.
double timedLaunch(const QProcessEnvironment& environment)
{
    QProcess quillbin;
    quillbin.setProcessEnvironment(environment);
    quillbin.setReadChannel(QProcess::StandardError);
    const auto started = std::chrono::steady_clock::now();
    quillbin.start(QStringLiteral(QUILLBIN_BIN_DIR "/Quillbin"), {});
    QByteArray log;
    bool finished = false;
    while (!finished && quillbin.waitForReadyRead(kWaitMilliseconds)) {
        log += quillbin.readAllStandardError();
        finished = log.contains(kFinishedMark);
    }
    const auto marked = std::chrono::steady_clock::now();
    ::kill(static_cast<pid_t>(quillbin.processId()), SIGTERM);
    quillbin.waitForFinished(kWaitMilliseconds);
    if (!finished) {
        std::fprintf(stderr, "Quillbin never finished its start-up:\n%s\n", log.constData());
        return -1;
    }
    return std::chrono::duration<double, std::milli>(marked - started).count();
}

void printFigures(const char* name, const std::vector<double>& samples)
{
    std::vector<double> sorted = samples;
    std::sort(sorted.begin(), sorted.end());
    std::printf("  %-34s median %7.1f ms   min %7.1f ms   max %7.1f ms\n", name, AlternatingRuns::median(samples),
                sorted.front(), sorted.back());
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

    const QProcessEnvironment* const homes[3] = {&full, &empty, &first};
    std::vector<double> samples[3];
    std::printf("Start-up to its end, %d rounds of three homes in turn:\n", kRounds);
    std::fflush(stdout);
    for (int round = 0; round < kWarmupRounds + kRounds; ++round) {
        QFile::remove(firstDatabase);
        QFile::remove(firstSettings);
        double times[3] = {};
        for (const std::size_t index : RoundOrder::of(3, static_cast<std::size_t>(round)))
            times[index] = timedLaunch(*homes[index]);
        for (int index = 0; index < 3; ++index) {
            if (times[index] < 0)
                return 1;
            if (round >= kWarmupRounds)
                samples[index].push_back(times[index]);
        }
    }
    bus.terminate();
    bus.waitForFinished(kWaitMilliseconds);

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
    return 0;
}
