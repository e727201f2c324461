#include "AlternatingRuns.h"
#include "BenchHome.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

// The round trip of `qb list` against a running Quillbin whose grid holds 50 actions, beside starting
// /bin/true: what the tool's start, the bus and the application's answer add to a command. Target:
// qb list at most 3 times /bin/true, as the median over rounds of the two side by side. Every action
// has a large cached icon, so an answer that decoded icons would show at once. The commands run in
// turn, round after round, so the machine's load falls on each alike. "Qt floor", a program that only
// loads QtCore and QtDBus and makes a QCoreApplication, shows what any tool built on Qt would cost
// before its own code runs; "Submit list" shows the application's answer alone.

namespace {

constexpr int kActionCount = 50;
constexpr int kIconSide = 2048;
constexpr int kWarmupRounds = 20;
constexpr int kRounds = 300;
constexpr double kTargetRatio = 3.0;

bool runTool(const QString& program, const QStringList& arguments, const QByteArray& input = {})
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    if (!input.isEmpty())
        process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed\n", qPrintable(program));
        return false;
    }
    return true;
}

// The shipped initial database with the actions, and a large icon cached for each.
bool prepareSupportFolder(const QString& support)
{
    const QString database = support + QStringLiteral("/Actions.qbdb");
    if (!QDir().mkpath(support + QStringLiteral("/Icons"))
        || !QFile::copy(QStringLiteral(QUILLBIN_SHARE_DIR_BUILD "/Resources/Actions.qbdb"), database))
        return false;
    QString sql = QStringLiteral("BEGIN;\n");
    for (int id = 1; id <= kActionCount; ++id)
        sql += QStringLiteral("INSERT INTO actions (id, name, services_key, type, position, category_id, "
                              "using_default_icon) VALUES (%1, 'Action %1', '', 'Copy Files', %2, 2, 0);\n"
                              "INSERT INTO action_variables (action_id, variable_name, variable_value) "
                              "VALUES (%1, 'path', '/tmp');\n")
                   .arg(QString::number(id), QString::number(id - 1));
    sql += QStringLiteral("COMMIT;\n");
    if (!runTool(QStringLiteral("sqlite3"), {database}, sql.toUtf8()))
        return false;

    QImage icon(kIconSide, kIconSide, QImage::Format_ARGB32);
    for (int y = 0; y < kIconSide; ++y) {
        auto* line = reinterpret_cast<QRgb*>(icon.scanLine(y));
        for (int x = 0; x < kIconSide; ++x)
            line[x] = qRgba(x * 7 % 256, y * 13 % 256, (x ^ y) % 256, 255);
    }
    const QString first = support + QStringLiteral("/Icons/1.png");
    if (!icon.save(first))
        return false;
    for (int id = 2; id <= kActionCount; ++id) {
        if (!QFile::copy(first, support + QStringLiteral("/Icons/%1.png").arg(id)))
            return false;
    }
    return true;
}

QString startBus(QProcess& daemon)
{
    daemon.setStandardErrorFile(QProcess::nullDevice());
    daemon.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address"});
    while (!daemon.canReadLine() && daemon.waitForReadyRead(10000)) { }
    return QString::fromUtf8(daemon.readLine().trimmed());
}

// Launch ends with the command line served; before that qb would find no one to answer.
bool waitUntilServing(const QString& busAddress, const QProcess& quillbin)
{
    QDBusConnection connection = QDBusConnection::connectToBus(busAddress, QStringLiteral("bench"));
    const QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired() && quillbin.state() == QProcess::Running) {
        const QDBusMessage reply
            = connection.call(QDBusMessage::createMethodCall(QStringLiteral("com.velmora.Quillbin"),
                                                             QStringLiteral("/com/velmora/Quillbin/CmdLine"),
                                                             QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                                             QStringLiteral("Introspect")),
                              QDBus::Block, 2000);
        if (reply.type() == QDBusMessage::ReplyMessage
            && reply.arguments().value(0).toString().contains(QStringLiteral("com.velmora.Quillbin.CmdLine")))
            return true;
        QThread::msleep(20);
    }
    return false;
}

// The application's own part: requests from one connection that stays open, so no process starts and
// no bus connection is made. Each call's reply is sent once the request before it has been answered
// in full, since the application handles one request at a time.
void printSubmitFigures(const QString& busAddress)
{
    QDBusConnection connection = QDBusConnection::connectToBus(busAddress, QStringLiteral("bench-client"));
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("com.velmora.Quillbin"), QStringLiteral("/com/velmora/Quillbin/CmdLine"),
        QStringLiteral("com.velmora.Quillbin.CmdLine"), QStringLiteral("Submit"));
    call << QVariantMap {{QStringLiteral("action"), QStringLiteral("list")}};
    std::vector<double> samples;
    for (int run = 0; run < kRounds + 1; ++run) {
        QElapsedTimer timer;
        timer.start();
        connection.call(call, QDBus::Block, 10000);
        samples.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    samples.erase(samples.begin());
    std::sort(samples.begin(), samples.end());
    std::printf("%-12s median %7.3f ms   min %7.3f ms   max %7.3f ms\n", "Submit list", samples[samples.size() / 2],
                samples.front(), samples.back());
}

void printFigures(const char* name, const std::vector<double>& samples)
{
    std::printf("%-12s median %7.3f ms   min %7.3f ms   max %7.3f ms\n", name, AlternatingRuns::median(samples),
                *std::min_element(samples.begin(), samples.end()), *std::max_element(samples.begin(), samples.end()));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const BenchHome home;
    qputenv("QUILLBIN_SHARE_DIR", QUILLBIN_SHARE_DIR_BUILD);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!prepareSupportFolder(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Quillbin")))
        return 1;

    QProcess daemon;
    const QString busAddress = startBus(daemon);
    if (busAddress.isEmpty()) {
        std::fprintf(stderr, "dbus-daemon did not start\n");
        return 1;
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", busAddress.toUtf8());

    QProcess quillbin;
    quillbin.setStandardErrorFile(QProcess::nullDevice());
    quillbin.start(QStringLiteral(QUILLBIN_BIN_DIR "/Quillbin"));
    int status = 1;
    if (!quillbin.waitForStarted(30000) || !waitUntilServing(busAddress, quillbin)) {
        std::fprintf(stderr, "Quillbin did not start serving the command line\n");
    } else {
        const std::vector<std::vector<std::string>> commands {
            {QUILLBIN_BIN_DIR "/qb", "list"}, {"/bin/true"}, {QT_FLOOR_PROGRAM}};
        std::printf("qb list against %d actions: %d rounds of qb list, /bin/true and Qt floor in turn\n", kActionCount,
                    kRounds);
        std::fflush(stdout);
        const std::vector<std::vector<double>> samples = AlternatingRuns::measure(commands, kWarmupRounds, kRounds);
        if (!samples.empty()) {
            printFigures("qb list", samples[0]);
            printFigures("/bin/true", samples[1]);
            printFigures("Qt floor", samples[2]);
            printSubmitFigures(busAddress);
            const double beside = AlternatingRuns::medianRatio(samples[0], samples[1]);
            std::printf("qb list beside /bin/true: %.2fx   target: at most %.2fx   %s\n", beside, kTargetRatio,
                        beside <= kTargetRatio ? "MET" : "NOT MET");
            std::printf("qb list beside Qt floor:  %.2fx   (the least a tool on Qt could cost)\n",
                        AlternatingRuns::medianRatio(samples[0], samples[2]));
            status = 0;
        }
    }
    quillbin.terminate();
    quillbin.waitForFinished(30000);
    daemon.terminate();
    daemon.waitForFinished(10000);
    return status;
}
