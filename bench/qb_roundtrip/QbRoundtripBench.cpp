#include "BenchHome.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

// The round trip of `qb list` against a running Quillbin whose grid holds 50 actions, beside starting
// /bin/true: what the tool's start, the bus and the application's answer add to a command. Target:
// a median under 10 ms. Every action has a large cached icon, so an answer that decoded icons would
// show at once. Measured by hyperfine, which starts the commands without a shell. `qb help`, which
// reaches no bus, shows the tool's own start; "Qt floor", a program that only makes a QCoreApplication
// with QtCore and QtDBus loaded, shows how much of that start the dynamic loader takes before any of
// qb's code runs; and "Submit list" the application's answer alone.
namespace {

constexpr int kActionCount = 50;
constexpr int kIconSide = 2048;
constexpr int kRuns = 300;
constexpr double kTargetMilliseconds = 10.0;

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
    for (int run = 0; run < kRuns + 1; ++run) {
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

void printFigures(const QJsonObject& result)
{
    const double median = result.value(QStringLiteral("median")).toDouble() * 1000;
    std::printf("%-12s median %7.3f ms   min %7.3f ms   max %7.3f ms\n",
                qPrintable(result.value(QStringLiteral("command")).toString()), median,
                result.value(QStringLiteral("min")).toDouble() * 1000,
                result.value(QStringLiteral("max")).toDouble() * 1000);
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
        const QString results = home.path() + QStringLiteral("/results.json");
        std::printf("qb list against %d actions, %d runs each\n", kActionCount, kRuns);
        std::fflush(stdout);
        const QList<std::pair<QString, QString>> commands {
            {QStringLiteral("qb list"), QStringLiteral(QUILLBIN_BIN_DIR "/qb list")},
            {QStringLiteral("qb help"), QStringLiteral(QUILLBIN_BIN_DIR "/qb help")},
            {QStringLiteral("Qt floor"), QStringLiteral(QT_FLOOR_PROGRAM)},
            {QStringLiteral("/bin/true"), QStringLiteral("/bin/true")},
        };
        QStringList arguments {"--shell=none", "--warmup",      "20",   "--runs", QString::number(kRuns), "--style",
                               "none",         "--export-json", results};
        for (const auto& [name, command] : commands)
            arguments << QStringLiteral("--command-name") << name << command;
        if (runTool(QStringLiteral("hyperfine"), arguments)) {
            QFile file(results);
            file.open(QIODevice::ReadOnly);
            const QJsonArray figures = QJsonDocument::fromJson(file.readAll()).object().value("results").toArray();
            for (const QJsonValue& figure : figures)
                printFigures(figure.toObject());
            printSubmitFigures(busAddress);
            const double median = figures.at(0).toObject().value(QStringLiteral("median")).toDouble() * 1000;
            std::printf("target: median of qb list under %.0f ms: %s\n", kTargetMilliseconds,
                        median < kTargetMilliseconds ? "met" : "NOT MET");
            status = 0;
        }
    }
    quillbin.terminate();
    quillbin.waitForFinished(30000);
    daemon.terminate();
    daemon.waitForFinished(10000);
    return status;
}
