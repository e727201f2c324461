#include "BenchHome.h"
#include "GeneratedActions.h"
#include "engine/database/GridDatabase.h"
#include "engine/icons/Icons.h"
#include "platform/os/DirectoryLocations.h"
#include "platform/os/UserDefaults.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <csignal>
#include <vector>

// The real Quillbin started on the offscreen platform, from the start of its process to the end of
// its start-up sequence (the log line that marks it), with 200 grid actions and 500 installed actions
// in its home. Target: under 300 ms. The process is ended after each run, outside the measured time.
namespace {

constexpr int kGridActionCount = 200;
constexpr int kCatalogueCount = 500;
constexpr int kWaitMilliseconds = 30000;
const QByteArray kFinishedMark = "Start-up sequence finished";

QString s_busAddress;

void installCatalogue()
{
    const QString folder = DirectoryLocations::userActionsDirectory();
    for (int index = 0; index < kCatalogueCount; ++index) {
        if (index % 2 == 0) {
            const QString bundle = folder + QStringLiteral("/Generated %1.qbbundle").arg(index);
            QDir().mkpath(bundle);
            GeneratedActions::writeFile(bundle + QStringLiteral("/action.rb"), GeneratedActions::script(index));
        } else {
            GeneratedActions::writeFile(folder + QStringLiteral("/Generated %1.quillbin").arg(index),
                                        GeneratedActions::script(index));
        }
    }
}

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

// The settings of an installation that has been started before.
void writeSettings()
{
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    defaults.setValue(QStringLiteral("NumLaunches"), qint64(10));
    defaults.setValue(QStringLiteral("CurrentAppVersion"), 4.0);
    defaults.setValue(QStringLiteral("AssignedServiceKeys"), true);
    defaults.setValue(QStringLiteral("LaunchAtLogin"), false);
}

// A session bus of the bench's own, so the measured start claims its name as it does at login and
// never hands itself over to a Quillbin already running for the user.
QProcess* startPrivateBus()
{
    auto* bus = new QProcess;
    bus->start(QStringLiteral("dbus-daemon"),
               {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    if (!bus->waitForStarted(kWaitMilliseconds) || !bus->waitForReadyRead(kWaitMilliseconds))
        return bus;
    s_busAddress = QString::fromUtf8(bus->readLine()).trimmed();
    return bus;
}

// Starts Quillbin and answers the time until it marked the end of its start-up, or a negative time
// when it never did.
double timedLaunch(benchmark::State& state)
{
    QProcess quillbin;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("quillbin.shell.info=true"));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), s_busAddress);
    environment.remove(QStringLiteral("QUILLBIN_SHARE_DIR"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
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
        state.SkipWithError(("Quillbin never finished its start-up:\n" + log).constData());
        return -1;
    }
    return std::chrono::duration<double>(marked - started).count();
}

void BM_LaunchOfAKnownInstallation(benchmark::State& state)
{
    for (auto _ : state) {
        const double seconds = timedLaunch(state);
        if (seconds < 0)
            break;
        state.SetIterationTime(seconds);
    }
}

// A new user's first start: the grid database is made and filled with the defaults.
void BM_FirstLaunch(benchmark::State& state)
{
    for (auto _ : state) {
        QFile::remove(DirectoryLocations::gridDatabasePath());
        QFile::remove(UserDefaults::standardFilePath());
        const double seconds = timedLaunch(state);
        if (seconds < 0)
            break;
        state.SetIterationTime(seconds);
    }
    // The known installation back for whatever runs next.
    QFile::remove(DirectoryLocations::gridDatabasePath());
    QFile::remove(UserDefaults::standardFilePath());
    UserDefaults::resetShared();
    if (!fillGrid())
        state.SkipWithError("the grid database could not be prepared again");
    writeSettings();
}

double minimum(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}

double maximum(const std::vector<double>& values)
{
    return *std::max_element(values.begin(), values.end());
}

BENCHMARK(BM_LaunchOfAKnownInstallation)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(15)
    ->ComputeStatistics("min", minimum)
    ->ComputeStatistics("max", maximum)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FirstLaunch)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(15)
    ->ComputeStatistics("min", minimum)
    ->ComputeStatistics("max", maximum)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    const BenchHome home;
    QDir().mkpath(qEnvironmentVariable("HOME") + QStringLiteral("/Downloads"));
    if (qEnvironmentVariableIsEmpty("QUILLBIN_SHARE_DIR"))
        qputenv("QUILLBIN_SHARE_DIR", QUILLBIN_SHARE_DIR_BUILD);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    installCatalogue();
    if (!fillGrid()) {
        qWarning("the grid database could not be prepared");
        return 1;
    }
    writeSettings();
    const std::unique_ptr<QProcess> bus(startPrivateBus());
    if (s_busAddress.isEmpty()) {
        qWarning("no private session bus could be started (dbus-daemon)");
        return 1;
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bus->terminate();
    bus->waitForFinished(kWaitMilliseconds);
    return 0;
}
