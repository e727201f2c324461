#include "SwaySession.h"

#include "support/WaitFor.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <pwd.h>
#include <unistd.h>

namespace {

constexpr int kWaitMilliseconds = 30000;

// The user the compositor runs as: "nobody" for a test run as root, else the test's own.
const passwd* sessionUser()
{
    return ::geteuid() == 0 ? ::getpwnam("nobody") : nullptr;
}

} // namespace

SwaySession::SwaySession()
{
    if (!start() && m_sway.state() != QProcess::NotRunning) {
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

bool SwaySession::start()
{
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
    QFile config(m_runtime.filePath(QStringLiteral("config")));
    if (!m_runtime.isValid() || !config.open(QIODevice::WriteOnly)
        || config.write("xwayland force\nexec sh -c 'echo \"$DISPLAY\" > " + QFile::encodeName(displayFile) + "'\n")
            < 0) {
        m_unavailable = QStringLiteral("no folder for the session");
        return false;
    }
    config.close();
    if (user && ::chown(QFile::encodeName(m_runtime.path()).constData(), user->pw_uid, user->pw_gid) != 0) {
        m_unavailable = QStringLiteral("the session's folder cannot be given to \"nobody\"");
        return false;
    }

    QProcessEnvironment environment;
    environment.insert("PATH", qEnvironmentVariable("PATH"));
    environment.insert("HOME", m_runtime.path());
    environment.insert("XDG_RUNTIME_DIR", m_runtime.path());
    environment.insert("WLR_BACKENDS", "headless");
    environment.insert("WLR_LIBINPUT_NO_DEVICES", "1");
    environment.insert("WLR_RENDERER", "pixman");
    m_sway.setProcessEnvironment(environment);
    m_sway.setProcessChannelMode(QProcess::MergedChannels);
    const QStringList swayArguments {QStringLiteral("sway"), QStringLiteral("-c"), config.fileName()};
    if (user) {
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
    m_x11Display = QString::fromLocal8Bit(display.readAll()).trimmed();
    // XWayland lets on only its own user's programs; a test run as root lets root's on too.
    if (user && runAsSessionUser(QStringLiteral("xhost"), {QStringLiteral("+si:localuser:root")}) != 0) {
        m_unavailable = QStringLiteral("XWayland did not start at %1").arg(m_x11Display);
        return false;
    }
    return true;
}

int SwaySession::runAsSessionUser(const QString& program, const QStringList& arguments)
{
    const passwd* user = sessionUser();
    QProcess process;
    QProcessEnvironment environment;
    environment.insert("PATH", qEnvironmentVariable("PATH"));
    environment.insert("DISPLAY", m_x11Display);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral("setpriv"),
                  QStringList {QStringLiteral("--reuid=%1").arg(user->pw_uid),
                               QStringLiteral("--regid=%1").arg(user->pw_gid), QStringLiteral("--clear-groups"),
                               program}
                      + arguments);
    if (!process.waitForFinished(kWaitMilliseconds) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}
