/*
 * Runs an Xvfb server with the xcompmgr compositor on it and drives it through xdotool. start()
 * brings up the server and learns its display number, which the constructor needs before it can
 * start the compositor. Input and title calls go through run(), which passes m_name as DISPLAY and
 * returns null for a failure but an empty array for a success without output.
 */
#include "TestDisplay.h"

#include <QProcessEnvironment>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

constexpr int kWaitMilliseconds = 30000;

} // namespace

TestDisplay::TestDisplay(const QSize& screenSize, const QStringList& serverArguments)
{
    if (!start(screenSize, serverArguments))
        return;
    m_compositor = std::make_unique<QProcess>();
    m_compositor->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_compositor->start(QStringLiteral("xcompmgr"), {QStringLiteral("-d"), m_name});
    if (!m_compositor->waitForStarted(kWaitMilliseconds)) {
        ADD_FAILURE() << "xcompmgr did not start";
        m_name.clear();
    }
}

TestDisplay::~TestDisplay()
{
    // The compositor is a client of the server, so it stops first.
    for (QProcess* process : {m_compositor.get(), m_server.get()}) {
        if (process && process->state() != QProcess::NotRunning) {
            process->terminate();
            if (!process->waitForFinished(kWaitMilliseconds)) {
                process->kill();
                process->waitForFinished(kWaitMilliseconds);
            }
        }
    }
}

// Xvfb picks a free display number and writes it to a pipe once it accepts connections.
bool TestDisplay::start(const QSize& screenSize, const QStringList& serverArguments)
{
    int pipeEnds[2];
    // Close-on-exec keeps both ends out of the programs started from here; the copy that dup2()
    // makes as descriptor 3 does not carry the flag, so Xvfb inherits that one.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "No pipe for Xvfb";
        return false;
    }
    m_server = std::make_unique<QProcess>();
    m_server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_server->setChildProcessModifier([writeEnd = pipeEnds[1]] { ::dup2(writeEnd, 3); });
    // 1280 by 800 gives "1280x800x24", where 24 is the colour depth in bits.
    const QString screen = QStringLiteral("%1x%2x24").arg(screenSize.width()).arg(screenSize.height());
    const QStringList arguments {
        QStringLiteral("-displayfd"), QStringLiteral("3"),  QStringLiteral("-screen"), QStringLiteral("0"), screen,
        QStringLiteral("-nolisten"),  QStringLiteral("tcp")};
    m_server->start(QStringLiteral("Xvfb"), arguments + serverArguments);
    ::close(pipeEnds[1]);
    QByteArray number;
    if (m_server->waitForStarted(kWaitMilliseconds)) {
        char buffer[32];
        ssize_t length = 0;
        // The number may arrive in pieces, so reading goes on to its line feed. This process
        // closed its own write end above; otherwise read() would block forever after an Xvfb that
        // died, where it now returns 0.
        while ((length = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
            number.append(buffer, length);
            if (number.contains('\n'))
                break;
        }
    }
    ::close(pipeEnds[0]);
    number = number.trimmed();
    if (number.isEmpty()) {
        ADD_FAILURE() << "Xvfb did not start a display";
        return false;
    }
    // "99" and a line feed, trimmed above, become ":99".
    m_name = QLatin1Char(':') + QString::fromLatin1(number);
    return true;
}

QByteArray TestDisplay::run(const QString& program, const QStringList& arguments) const
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_name);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(kWaitMilliseconds) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " " << arguments.join(' ').toStdString()
                      << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    QByteArray output = process.readAllStandardOutput();
    // An empty but successful output still tells success from failure.
    if (output.isNull())
        output = QByteArray("");
    return output;
}

bool TestDisplay::movePointer(const QPoint& position) const
{
    return !run(QStringLiteral("xdotool"),
                {QStringLiteral("mousemove"), QString::number(position.x()), QString::number(position.y())})
                .isNull();
}

bool TestDisplay::click(const QPoint& position) const
{
    // xdotool clicks wherever the pointer is, so a failed move must stop the click.
    return movePointer(position)
        && !run(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")}).isNull();
}

bool TestDisplay::pressKey(const QString& key) const
{
    return !run(QStringLiteral("xdotool"), {QStringLiteral("key"), key}).isNull();
}

// The shell's "|| true" turns xdotool's failure into exit code 0, because run() would otherwise
// report a test failure each time a caller polls too early.
QString TestDisplay::activeWindowName() const
{
    // xdotool fails while no window has the focus, as before the first one maps: that reads as no title.
    return QString::fromUtf8(run("sh", {"-c", "xdotool getactivewindow getwindowname 2>/dev/null || true"})).trimmed();
}
