#include "AlternatingRuns.h"
#include "BenchHome.h"
#include "RunningQuillbin.h"
#include "bus/BusNames.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

// The round trip of `qb list` against a running Quillbin whose grid holds 50 actions, beside starting
// /bin/true: what the tool's start, the bus and the application's answer add to a command. Target:
// qb list at most 3 times /bin/true, as the median over rounds of the two side by side. Every action
// has a large cached icon, so an answer that decoded icons would show at once. The commands run in
// turn, round after round, so the machine's load falls on each alike. "sd-bus floor", a bare program
// making the same request over sd-bus, is the least any tool over sd-bus could cost: its ratio to
// /bin/true is what qb paid when it spoke the bus through libsystemd, and qb's ratio to it shows what
// qb's own bus client, which needs only the C library, saves or adds. "Qt floor", a
// program that only loads QtCore and QtDBus and makes a QCoreApplication, shows what any tool built on
// Qt would cost before its own code runs. "Submit list" shows the application's answer alone, from the
// request to its Finish signal, at 50 grid actions and then at 1,000, with a target of under 2 ms at
// 1,000; qb list is then measured beside /bin/true again at 1,000, against the same 3 times.

namespace {

constexpr int kActionCount = 50;
constexpr int kLargeGridCount = 1000;
constexpr double kLargeGridTargetMs = 2.0;
constexpr int kIconSide = 2048;
constexpr int kWarmupRounds = 20;
constexpr int kRounds = 300;
constexpr double kTargetRatio = 3.0;

// Ends a wait when the application signals that the request named has finished.
class FinishWaiter : public QObject
{
    Q_OBJECT
public:
    explicit FinishWaiter(QDBusConnection connection)
        : m_listening(connection.connect({},
                                         CmdLineBridgeNames::objectPath,
                                         CmdLineBridgeNames::interface,
                                         CmdLineBridgeNames::finishSignal,
                                         this,
                                         SLOT(finished(QString, bool))))
    {
    }

    bool isListening() const { return m_listening; }
    // Runs the event loop until the Finish of requestId arrives; false after ten seconds without it.
    bool waitFor(const QString& requestId)
    {
        m_awaited = requestId;
        QTimer::singleShot(10000, &m_loop, [this] { m_loop.exit(1); });
        return m_loop.exec() == 0;
    }

public slots:
    void finished(const QString& requestId, bool)
    {
        if (requestId == m_awaited)
            m_loop.exit(0);
    }

private:
    bool m_listening;
    QString m_awaited;
    QEventLoop m_loop;
};

// The application's own part: requests from one connection that stays open, so no process starts and
// no bus connection is made, each timed from its call to its Finish signal (after the answer it
// sent), and the next sent only then, since the application handles one request at a time. Answers
// the median, or a negative figure when a request did not finish.
double printSubmitFigures(const QString& busAddress, const char* name)
{
    QDBusConnection connection = QDBusConnection::connectToBus(busAddress, QStringLiteral("bench-client"));
    FinishWaiter waiter(connection);
    if (!waiter.isListening()) {
        std::fprintf(stderr, "could not listen for the application's Finish signal\n");
        return -1;
    }
    std::vector<double> samples;
    for (int run = 0; run < kRounds + 1; ++run) {
        const QString requestId = QStringLiteral("bench-%1").arg(run);
        QDBusMessage call = QDBusMessage::createMethodCall(
            QString::fromLatin1(CmdLineBridgeNames::service), QString::fromLatin1(CmdLineBridgeNames::objectPath),
            QString::fromLatin1(CmdLineBridgeNames::interface), QString::fromLatin1(CmdLineBridgeNames::submitMethod));
        call << QVariantMap {{QStringLiteral("action"), QStringLiteral("list")},
                             {QString::fromLatin1(CmdLineBridgeNames::requestIdKey), requestId}};
        QElapsedTimer timer;
        timer.start();
        connection.asyncCall(call, 10000);
        if (!waiter.waitFor(requestId)) {
            std::fprintf(stderr, "%s: request %d did not finish\n", name, run);
            return -1;
        }
        samples.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    samples.erase(samples.begin());
    std::sort(samples.begin(), samples.end());
    std::printf("%-12s median %7.3f ms   min %7.3f ms   max %7.3f ms\n", name, samples[samples.size() / 2],
                samples.front(), samples.back());
    return samples[samples.size() / 2];
}

void printFigures(const char* name, const std::vector<double>& samples)
{
    std::printf("%-12s median %7.3f ms   min %7.3f ms   max %7.3f ms\n", name, AlternatingRuns::median(samples),
                *std::min_element(samples.begin(), samples.end()), *std::max_element(samples.begin(), samples.end()));
}

// qb list, /bin/true and the two floors in turn; false when they could not be run.
bool measureQbList(int gridActions)
{
    const std::vector<std::vector<std::string>> commands {
        {QUILLBIN_BIN_DIR "/qb", "list"}, {"/bin/true"}, {SDBUS_FLOOR_PROGRAM}, {QT_FLOOR_PROGRAM}};
    std::printf("qb list against %d actions: %d rounds of qb list, /bin/true, sd-bus floor and Qt floor in "
                "turns that even out which runs after which\n",
                gridActions, kRounds);
    std::fflush(stdout);
    const std::vector<std::vector<double>> samples = AlternatingRuns::measure(commands, kWarmupRounds, kRounds);
    if (samples.empty())
        return false;
    printFigures("qb list", samples[0]);
    printFigures("/bin/true", samples[1]);
    printFigures("sd-bus floor", samples[2]);
    printFigures("Qt floor", samples[3]);
    const double beside = AlternatingRuns::medianRatio(samples[0], samples[1]);
    std::printf("qb list beside /bin/true at %d grid actions: %.2fx   target: at most %.2fx   %s\n", gridActions,
                beside, kTargetRatio, beside <= kTargetRatio ? "MET" : "NOT MET");
    std::printf("sd-bus floor beside /bin/true: %.2fx   (the least a tool over sd-bus could cost)\n",
                AlternatingRuns::medianRatio(samples[2], samples[1]));
    std::printf("qb list beside sd-bus floor:   %.2fx   (what qb's own bus client saves or adds)\n",
                AlternatingRuns::medianRatio(samples[0], samples[2]));
    std::printf("qb list beside Qt floor:       %.2fx   (the least a tool on Qt could cost)\n",
                AlternatingRuns::medianRatio(samples[0], samples[3]));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const BenchHome home;
    qputenv("QUILLBIN_SHARE_DIR", QUILLBIN_SHARE_DIR_BUILD);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString support = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Quillbin");
    if (!RunningQuillbin::writeGrid(support, kActionCount, kIconSide))
        return 1;

    QProcess daemon;
    const QString busAddress = RunningQuillbin::startPrivateBus(daemon);
    if (busAddress.isEmpty()) {
        std::fprintf(stderr, "dbus-daemon did not start\n");
        return 1;
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", busAddress.toUtf8());

    QProcess quillbin;
    int status = 1;
    if (!RunningQuillbin::start(quillbin, QProcessEnvironment::systemEnvironment(), busAddress)) {
        std::fprintf(stderr, "Quillbin did not start serving the command line\n");
    } else if (measureQbList(kActionCount)) {
        const double small = printSubmitFigures(busAddress, "Submit list");
        if (RunningQuillbin::addGridActions(support, kActionCount + 1, kLargeGridCount)) {
            const double large = printSubmitFigures(busAddress, "Submit 1,000");
            std::printf("application's answer at %d grid actions: %.3f ms (%.3f ms at %d)   target: under "
                        "%.1f ms   %s\n",
                        kLargeGridCount, large, small, kActionCount, kLargeGridTargetMs,
                        large >= 0 && large < kLargeGridTargetMs ? "MET" : "NOT MET");
            if (small >= 0 && large >= 0 && measureQbList(kLargeGridCount))
                status = 0;
        }
    }
    RunningQuillbin::stop(quillbin);
    RunningQuillbin::stop(daemon);
    return status;
}

#include "QbRoundtripBench.moc"
