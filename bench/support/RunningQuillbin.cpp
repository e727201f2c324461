/*
 * Prepares data on disk, starts helper programs and the application as child processes, and ends
 * them. The grid writers build on each other: a copied database is filled by SQL scripts run
 * through sqlite3, then settings and icons are added. A launch needs that data first, then a bus
 * address and, for a display of its own, an environment made from the X server's name. The caller
 * owns every QProcess, and failures come back as false or an empty string.
 */
#include "RunningQuillbin.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QThread>

#include <cstdio>

namespace RunningQuillbin {

namespace {

bool runSqlite(const QString& database, const QString& sql)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral("sqlite3"), {database});
    process.write(sql.toUtf8());
    // Gives sqlite3 its end of input; without it the shell would wait for more statements until
    // the time limit.
    process.closeWriteChannel();
    // A program that is missing, too slow, crashed or ended with an error code all lead here, so
    // one false covers each case.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "sqlite3 failed on %s\n", qPrintable(database));
        return false;
    }
    return true;
}

// Doubles each quote so that the text stays one SQL literal: It's becomes 'It''s'.
QString sqlText(const QString& text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// Written before the application first runs, which keeps what it finds there.
bool writeSettingsWithoutPromotion()
{
    const QString settingsFolder = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Quillbin");
    QFile settings(settingsFolder + QStringLiteral("/com.velmora.Quillbin.plist"));
    // A settings file already there counts as success and is left untouched.
    return settings.exists()
        || (QDir().mkpath(settingsFolder) && settings.open(QIODevice::WriteOnly)
            && settings.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<plist version=\"1.0\"><dict><key>DontShowQuillbin5PromotionAgain</key><true/>"
                              "</dict></plist>\n")
                >= 0);
}

} // namespace

bool waitUntilServing(const QString& busAddress, const QProcess& quillbin)
{
    // The process id in the name keeps waits for different applications on separate connections.
    QDBusConnection connection
        = QDBusConnection::connectToBus(busAddress, QStringLiteral("bench-wait-%1").arg(quillbin.processId()));
    // Looked at between requests only, so the last request can overrun it by up to its own 2 s.
    const QDeadlineTimer deadline(60000);
    bool serving = false;
    while (!serving && !deadline.hasExpired() && quillbin.state() != QProcess::NotRunning) {
        const QDBusMessage reply
            = connection.call(QDBusMessage::createMethodCall(QStringLiteral("com.velmora.Quillbin"),
                                                             QStringLiteral("/com/velmora/Quillbin/CmdLine"),
                                                             QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                                             QStringLiteral("Introspect")),
                              QDBus::Block, 2000);
        // An error reply, such as the one for a name nobody owns yet, has another message type and
        // means "not yet", as does a description without the interface.
        serving = reply.type() == QDBusMessage::ReplyMessage
            && reply.arguments().value(0).toString().contains(QStringLiteral("com.velmora.Quillbin.CmdLine"));
        if (!serving)
            QThread::msleep(20);
    }
    // Qt keeps a named connection registered until it is disconnected by name.
    QDBusConnection::disconnectFromBus(connection.name());
    return serving;
}

QString startPrivateBus(QProcess& daemon)
{
    daemon.setStandardErrorFile(QProcess::nullDevice());
    daemon.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address"});
    // Loops until a whole line is there, as output may come in pieces. When the daemon ends or
    // stays silent for 10 s, the line read next is empty, and so is the answer.
    while (!daemon.canReadLine() && daemon.waitForReadyRead(10000)) { }
    return QString::fromUtf8(daemon.readLine().trimmed());
}

bool writeGridWithoutIcons(const QString& supportFolder, int count)
{
    const QString database = supportFolder + QStringLiteral("/Actions.qbdb");
    // The order matters: copying does not create folders, and it refuses to replace a file, so a
    // folder that already holds a database makes this fail.
    if (!QDir().mkpath(supportFolder + QStringLiteral("/Icons"))
        || !QFile::copy(QStringLiteral(QUILLBIN_SHARE_DIR_BUILD "/Resources/Actions.qbdb"), database)
        || !addGridActions(supportFolder, 1, count))
        return false;
    return writeSettingsWithoutPromotion();
}

bool writeGrid(const QString& supportFolder, int count, int iconSide)
{
    if (!writeGridWithoutIcons(supportFolder, count))
        return false;
    QImage icon(iconSide, iconSide, QImage::Format_ARGB32);
    for (int y = 0; y < iconSide; ++y) {
        // ARGB32 stores one 32-bit QRgb per pixel, which makes the cast valid.
        auto* line = reinterpret_cast<QRgb*>(icon.scanLine(y));
        // Opaque and varying with both coordinates: x = 40, y = 20 gives red 280 % 256 = 24, green
        // 260 % 256 = 4 and blue 40 ^ 20 = 60.
        for (int x = 0; x < iconSide; ++x)
            line[x] = qRgba(x * 7 % 256, y * 13 % 256, (x ^ y) % 256, 255);
    }
    const QString first = supportFolder + QStringLiteral("/Icons/1.png");
    if (!icon.save(first))
        return false;
    // The picture is encoded once, for id 1; the other ids get copies of that file.
    for (int id = 2; id <= count; ++id) {
        if (!QFile::copy(first, supportFolder + QStringLiteral("/Icons/%1.png").arg(id)))
            return false;
    }
    return true;
}

bool writeSingleAction(const QString& supportFolder,
                       const QString& name,
                       const QString& type,
                       const QVariantMap& options)
{
    // A count of 0 adds no actions, which leaves id 1 and position 0 for the one inserted below.
    if (!writeGridWithoutIcons(supportFolder, 0))
        return false;
    // The default icon is switched on here, unlike in addGridActions, because no picture is stored
    // for this action. Both texts go into one arg() call, so a "%2" inside the name is not taken
    // for a placeholder.
    QString sql = QStringLiteral("BEGIN;\nINSERT INTO actions (id, name, services_key, type, position, category_id, "
                                 "using_default_icon) VALUES (1, %1, '', %2, 0, 2, 1);\n")
                      .arg(sqlText(name), sqlText(type));
    // Values are stored as text; a variant that has no text form, such as a map, becomes an empty
    // string.
    for (auto option = options.cbegin(); option != options.cend(); ++option)
        sql += QStringLiteral("INSERT INTO action_variables (action_id, variable_name, variable_value) "
                              "VALUES (1, %1, %2);\n")
                   .arg(sqlText(option.key()), sqlText(option.value().toString()));
    sql += QStringLiteral("COMMIT;\n");
    return runSqlite(supportFolder + QStringLiteral("/Actions.qbdb"), sql);
}

QString supportFolder()
{
    return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Quillbin");
}

bool writeFreshGrid(int count, int iconSide)
{
    // Removal comes first because writeGrid cannot copy over an existing database; a folder that
    // does not exist counts as removed.
    return QDir(supportFolder()).removeRecursively() && writeGrid(supportFolder(), count, iconSide);
}

bool addGridActions(const QString& supportFolder, int first, int last)
{
    // One transaction, so a running application sees either none of the new actions or all of
    // them. Positions start at 0: id 3 is "Action 3" at position 2. With `first` above `last`
    // nothing is added.
    QString sql = QStringLiteral("BEGIN;\n");
    for (int id = first; id <= last; ++id)
        sql += QStringLiteral("INSERT INTO actions (id, name, services_key, type, position, category_id, "
                              "using_default_icon) VALUES (%1, 'Action %1', '', 'Copy Files', %2, 2, 0);\n"
                              "INSERT INTO action_variables (action_id, variable_name, variable_value) "
                              "VALUES (%1, 'path', '/tmp');\n")
                   .arg(QString::number(id), QString::number(id - 1));
    sql += QStringLiteral("COMMIT;\n");
    return runSqlite(supportFolder + QStringLiteral("/Actions.qbdb"), sql);
}

bool start(QProcess& quillbin, const QProcessEnvironment& environment, const QString& busAddress)
{
    QProcessEnvironment withBus = environment;
    // Replaces the desktop session's address, so that the application registers on the private
    // bus.
    withBus.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
    quillbin.setProcessEnvironment(withBus);
    quillbin.setStandardOutputFile(QProcess::nullDevice());
    quillbin.setStandardErrorFile(QProcess::nullDevice());
    quillbin.start(QStringLiteral(QUILLBIN_BIN_DIR "/Quillbin"));
    // False can leave the process running, for instance when it never came to serve; ending it is
    // the caller's part.
    return quillbin.waitForStarted(30000) && waitUntilServing(busAddress, quillbin);
}

QString startXvfb(QProcess& server)
{
    server.setStandardErrorFile(QProcess::nullDevice());
    // With -displayfd the server picks a free display itself and writes its number to standard
    // output once it is ready: "99" becomes ":99".
    server.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
    while (!server.canReadLine() && server.waitForReadyRead(10000)) { }
    const QString number = QString::fromUtf8(server.readLine().trimmed());
    return number.isEmpty() ? QString() : QStringLiteral(":") + number;
}

QProcessEnvironment onDisplay(const QString& display)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Programs that prefer Wayland when this is set would otherwise open on the desktop's own
    // compositor.
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Overrides a platform the benchmark may have chosen for itself, such as offscreen.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), display);
    return environment;
}

bool startCompositor(QProcess& compositor, const QProcessEnvironment& environment)
{
    compositor.setProcessEnvironment(environment);
    compositor.setStandardErrorFile(QProcess::nullDevice());
    compositor.start(QStringLiteral("xcompmgr"));
    // True means that the process runs, not that it has taken over the screen yet; the same holds
    // for the window manager and the tray below.
    return compositor.waitForStarted(10000);
}

bool startWindowManager(QProcess& manager, const QProcessEnvironment& environment)
{
    manager.setProcessEnvironment(environment);
    manager.setStandardErrorFile(QProcess::nullDevice());
    manager.start(QStringLiteral("openbox"), {"--sm-disable"});
    return manager.waitForStarted(10000);
}

bool startTrayHost(QProcess& host, const QProcessEnvironment& environment)
{
    host.setProcessEnvironment(environment);
    host.setStandardErrorFile(QProcess::nullDevice());
    host.start(QStringLiteral("trayer"),
               {"--edge", "top", "--align", "right", "--widthtype", "request", "--height",
                QString::number(kPanelHeight), "--SetDockType", "true", "--transparent", "false"});
    return host.waitForStarted(10000);
}

void stop(QProcess& process)
{
    process.terminate();
    // Also false for a process that is not running; the kill and the second wait then return at
    // once.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(10000);
    }
}

} // namespace RunningQuillbin
