/*
 * Starts a headless sway with XWayland in a temporary runtime folder and runs client programs in
 * it as the same user. start() writes the configuration, launches the compositor, waits for both
 * displays and sets m_x11Display; when it fails it leaves the reason in m_unavailable, and the
 * constructor kills a compositor that still runs. The later calls go through runAsSessionUser(),
 * which builds a small environment from the runtime folder and the X display, so they need a start
 * that succeeded.
 */
#include "SwaySession.h"

#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

namespace {

constexpr int kWaitMilliseconds = 30000;

// The user the compositor runs as: "nobody" for a test run as root, else the test's own.
const passwd* sessionUser()
{
    // Null means either that no change of user is needed or that root found no "nobody"; start()
    // tells the two apart by checking the user id again.
    return ::geteuid() == 0 ? ::getpwnam("nobody") : nullptr;
}

} // namespace

SwaySession::SwaySession(const Options& options)
{
    // start() can fail with sway still running, after a timeout or a failed xhost, and a session
    // reported as unavailable must not leave it behind.
    if (!start(options) && m_sway.state() != QProcess::NotRunning) {
        m_sway.kill();
        m_sway.waitForFinished(kWaitMilliseconds);
    }
}

SwaySession::~SwaySession()
{
    if (m_sway.state() == QProcess::NotRunning)
        return;
    m_sway.terminate();
    if (!m_sway.waitForFinished(kWaitMilliseconds)) {
        m_sway.kill();
        m_sway.waitForFinished(kWaitMilliseconds);
    }
}

QString SwaySession::waylandDisplay() const
{
    return m_runtime.filePath(QStringLiteral("wayland-1"));
}

bool SwaySession::start(const Options& options)
{
    // Looked up before anything starts, so that the reason names the missing program.
    for (const char* program : {"sway", "Xwayland", "xhost", "setpriv"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty()) {
            m_unavailable = QStringLiteral("%1 is not installed").arg(QLatin1String(program));
            return false;
        }
    }
    const passwd* user = sessionUser();
    if (::geteuid() == 0 && !user) {
        m_unavailable = QStringLiteral("there is no user \"nobody\" to run sway as, which refuses root");
        return false;
    }
    // The display number XWayland takes is known to the compositor's children only.
    const QString displayFile = m_runtime.filePath(QStringLiteral("x11-display"));
    // "force" starts XWayland with the compositor and not at the first X client. The shell is a
    // child of sway, so it sees the DISPLAY that sway chose and writes it to the file that the
    // wait below reads.
    QByteArray lines = "xwayland force\nexec sh -c 'echo \"$DISPLAY\" > " + QFile::encodeName(displayFile) + "'\n";
    // A size of 1280 by 720 adds "output HEADLESS-1 mode 1280x720".
    if (!options.outputSize.isEmpty())
        lines += QStringLiteral("output HEADLESS-1 mode %1x%2\n")
                     .arg(options.outputSize.width())
                     .arg(options.outputSize.height())
                     .toLatin1();
    if (!options.trayBusAddress.isEmpty())
        lines += "bar {\n    position top\n    swaybar_command swaybar\n    tray_output *\n}\n";
    QFile config(m_runtime.filePath(QStringLiteral("config")));
    if (!m_runtime.isValid() || !config.open(QIODevice::WriteOnly) || config.write(lines) < 0) {
        m_unavailable = QStringLiteral("no folder for the session");
        return false;
    }
    config.close();
    // sway creates its sockets in this folder, and its shell the display file, but QTemporaryDir
    // opens the folder to its owner only. The configuration is written first, while the folder
    // still belongs to the test's user.
    if (user && ::chown(QFile::encodeName(m_runtime.path()).constData(), user->pw_uid, user->pw_gid) != 0) {
        m_unavailable = QStringLiteral("the session's folder cannot be given to \"nobody\"");
        return false;
    }

    // Starts empty rather than from the test's environment, so that a WAYLAND_DISPLAY, DISPLAY or
    // session bus of the surrounding desktop does not reach sway.
    QProcessEnvironment environment;
    environment.insert("PATH", qEnvironmentVariable("PATH"));
    environment.insert("HOME", m_runtime.path());
    environment.insert("XDG_RUNTIME_DIR", m_runtime.path());
    // These three let wlroots run without a screen, without input devices and without a GPU, as
    // pixman draws in software.
    environment.insert("WLR_BACKENDS", "headless");
    environment.insert("WLR_LIBINPUT_NO_DEVICES", "1");
    environment.insert("WLR_RENDERER", "pixman");
    if (!options.trayBusAddress.isEmpty())
        environment.insert("DBUS_SESSION_BUS_ADDRESS", options.trayBusAddress);
    m_sway.setProcessEnvironment(environment);
    m_sway.setProcessChannelMode(QProcess::MergedChannels);
    const QStringList swayArguments {QStringLiteral("sway"), QStringLiteral("-c"), config.fileName()};
    if (user) {
        // setpriv replaces itself with sway, so m_sway tracks the compositor itself and
        // terminate() reaches it. The group ids and supplementary groups go too, or sway would
        // keep root's.
        m_sway.start(QStringLiteral("setpriv"),
                     QStringList {QStringLiteral("--reuid=%1").arg(user->pw_uid),
                                  QStringLiteral("--regid=%1").arg(user->pw_gid), QStringLiteral("--clear-groups")}
                         + swayArguments);
    } else {
        m_sway.start(swayArguments.first(), swayArguments.mid(1));
    }
    const bool ready = waitFor(
        [&] {
            QFile display(displayFile);
            // A sway that has exited also ends the wait, so a failed launch does not use up the
            // full time; the check below sorts the two outcomes. The size must exceed 1 because
            // the shell creates the file before writing to it, and an empty DISPLAY would leave
            // just a line feed, while ":0" and its line feed make 3 bytes.
            return m_sway.state() == QProcess::NotRunning
                || (QFile::exists(waylandDisplay()) && display.open(QIODevice::ReadOnly) && display.size() > 1);
        },
        kWaitMilliseconds);
    if (!ready || m_sway.state() == QProcess::NotRunning) {
        m_unavailable = QStringLiteral("sway did not start: ") + QString::fromLocal8Bit(m_sway.readAll()).trimmed();
        return false;
    }
    QFile display(displayFile);
    display.open(QIODevice::ReadOnly);
    // Set before the xhost call, because runAsSessionUser() passes it on as DISPLAY.
    m_x11Display = QString::fromLocal8Bit(display.readAll()).trimmed();
    // XWayland lets on only its own user's programs; a test run as root lets root's on too.
    if (user && runAsSessionUser(QStringLiteral("xhost"), {QStringLiteral("+si:localuser:root")}).exitCode != 0) {
        m_unavailable = QStringLiteral("XWayland did not start at %1").arg(m_x11Display);
        return false;
    }
    return true;
}

QByteArray SwaySession::swaymsg(const QStringList& arguments)
{
    // Sockets are not regular files, so entryList() lists them only with QDir::System. The
    // wildcard stands for the part of the name that differs from run to run.
    const QStringList sockets = QDir(m_runtime.path()).entryList({QStringLiteral("sway-ipc.*.sock")}, QDir::System);
    if (sockets.isEmpty()) {
        ADD_FAILURE() << "sway has no IPC socket";
        return {};
    }
    const Run run = runAsSessionUser(QStringLiteral("swaymsg"), arguments,
                                     {QStringLiteral("SWAYSOCK=") + m_runtime.filePath(sockets.first())});
    if (run.exitCode != 0) {
        ADD_FAILURE() << "swaymsg " << arguments.join(' ').toStdString() << " failed: " << run.errors.toStdString()
                      << run.output.toStdString();
        return {};
    }
    return run.output;
}

QImage SwaySession::screenshot()
{
    const Run run = runAsSessionUser(QStringLiteral("grim"), {QStringLiteral("-")},
                                     {QStringLiteral("WAYLAND_DISPLAY=") + waylandDisplay()});
    const QImage image = QImage::fromData(run.output, "PNG");
    // Output that does not decode as a PNG counts as a failure even when grim exits with 0.
    if (run.exitCode != 0 || image.isNull())
        ADD_FAILURE() << "grim took no picture: " << run.errors.toStdString();
    return image;
}

int SwaySession::runInSession(const QString& program, const QStringList& arguments)
{
    // The exit code is -1 when the program did not start, crashed or ran out of time.
    const Run run = runAsSessionUser(program, arguments, {QStringLiteral("WAYLAND_DISPLAY=") + waylandDisplay()});
    if (run.exitCode != 0)
        ADD_FAILURE() << program.toStdString() << " failed: " << run.errors.toStdString();
    return run.exitCode;
}

SwaySession::Run
SwaySession::runAsSessionUser(const QString& program, const QStringList& arguments, const QStringList& variables)
{
    const passwd* user = sessionUser();
    QProcess process;
    QProcessEnvironment environment;
    environment.insert("PATH", qEnvironmentVariable("PATH"));
    environment.insert("DISPLAY", m_x11Display);
    environment.insert("XDG_RUNTIME_DIR", m_runtime.path());
    // Splits at the first "=" only, so "A=b=c" sets A to "b=c". These come last and therefore win
    // over the variables set above.
    for (const QString& variable : variables)
        environment.insert(variable.section('=', 0, 0), variable.section('=', 1));
    process.setProcessEnvironment(environment);
    if (user) {
        process.start(QStringLiteral("setpriv"),
                      QStringList {QStringLiteral("--reuid=%1").arg(user->pw_uid),
                                   QStringLiteral("--regid=%1").arg(user->pw_gid), QStringLiteral("--clear-groups"),
                                   program}
                          + arguments);
    } else {
        process.start(program, arguments);
    }
    Run run;
    // The untouched Run, with exit code -1 and no output, stands for a program that gave no exit
    // code of its own.
    if (!process.waitForFinished(kWaitMilliseconds) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.output = process.readAllStandardOutput();
    run.errors = process.readAllStandardError();
    return run;
}
