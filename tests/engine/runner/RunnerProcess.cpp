/*
 * Runs runner.rb with the interpreter under the build's lib folder and talks to it over pipes. The
 * constructor prepares command and environment, and start() hands the environment over, so changes
 * to it have to come before. While a waiting method processes events, readChunk() gathers the
 * transcript and writes the answers. The child has a process group of its own, through which it is
 * stopped together with its children.
 */
#include "RunnerProcess.h"

#include <QDir>
#include <QTest>

#include <csignal>
#include <sys/utsname.h>
#include <unistd.h>

namespace {

// Both waiting methods give up after these two minutes and return false; a runner still alive then
// is killed by the destructor.
constexpr int kRunTimeoutMs = 120000;

QString machineFolderName()
{
    utsname names {};
    ::uname(&names);
    const QString machine = QString::fromLatin1(names.machine);
    // Linux reports 64-bit ARM as "aarch64" while the folders say "arm64"; other names, such as
    // "x86_64", are used unchanged.
    return machine == QLatin1String("aarch64") ? QStringLiteral("arm64") : machine;
}

} // namespace

RunnerProcess::RunnerProcess(const QString& descriptionPath)
{
    m_environment = QProcessEnvironment::systemEnvironment();
    // A proxy set on the machine running the tests would otherwise reach the scripts and change
    // where their requests go.
    for (const char* proxy : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "no_proxy", "NO_PROXY"})
        m_environment.remove(QString::fromLatin1(proxy));
    m_environment.insert(QStringLiteral("NSUnbufferedIO"), QStringLiteral("NO"));
    m_environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    m_environment.insert(QStringLiteral("RUBYOPT"), QStringLiteral("-Ku"));
    m_environment.insert(QStringLiteral("PYTHON_PATH"), pythonInterpreter());
    m_environment.insert(QStringLiteral("PYTHONDONTWRITEBYTECODE"), QStringLiteral("1"));

    m_process.setProgram(rubyInterpreter());
    m_process.setArguments({libFolder() + QStringLiteral("/runner.rb"), descriptionPath});
    m_process.setWorkingDirectory(libFolder());
    // Error output joins the transcript, so a script's backtrace can be checked like its other
    // lines.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // Runs in the child before the interpreter starts. The child's own pid becomes the group's id,
    // which is why start() can keep processId() as the group.
    m_process.setChildProcessModifier([] { ::setpgid(0, 0); });
    QObject::connect(&m_process, &QProcess::readyReadStandardOutput, &m_process, [this] { readChunk(); });
}

RunnerProcess::~RunnerProcess()
{
    // Before start() the group is still 0, and kill() with 0 would hit the test's own process
    // group, so the state is checked first.
    if (m_process.state() != QProcess::NotRunning) {
        ::kill(-static_cast<pid_t>(m_processGroup), SIGKILL);
        m_process.waitForFinished();
    }
}

void RunnerProcess::unsetEnvironment(const QString& name)
{
    m_environment.remove(name);
}

void RunnerProcess::start()
{
    m_process.setProcessEnvironment(m_environment);
    m_process.start();
    m_process.waitForStarted();
    m_processGroup = m_process.processId();
}

bool RunnerProcess::waitForFinished()
{
    const bool finished = QTest::qWaitFor([this] { return m_process.state() == QProcess::NotRunning; }, kRunTimeoutMs);
    // Picks up what arrived at the very end and was not yet read by readChunk().
    m_output += m_process.readAllStandardOutput();
    return finished;
}

bool RunnerProcess::waitForOutput(const QByteArray& text)
{
    // Searches everything gathered since the start, so text that has already arrived succeeds at
    // once.
    return QTest::qWaitFor([this, &text] { return m_output.contains(text); }, kRunTimeoutMs);
}

// Needs a started runner, since the group's id is only known from then on.
void RunnerProcess::terminateGroup()
{
    ::kill(-static_cast<pid_t>(m_processGroup), SIGTERM);
}

QStringList RunnerProcess::lines() const
{
    return QString::fromUtf8(m_output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// As the application does: every chunk of two bytes or more gets a line feed unless it begins
// with the folder question, which gets the folder instead.
void RunnerProcess::readChunk()
{
    const QByteArray chunk = m_process.readAllStandardOutput();
    m_output += chunk;
    if (chunk.size() < 2)
        return;
    if (!chunk.startsWith("Select_Folder:"))
        m_process.write("\n");
    // A question further down the chunk is answered too, after the line feed: "Progress:
    // 5\nSelect_Folder: Where" gets an empty line and then the folder.
    for (const QByteArray& line : chunk.split('\n')) {
        if (line.startsWith("Select_Folder: "))
            m_process.write(m_folderAnswer + '\n');
    }
}

QString RunnerProcess::actionsFolder()
{
    return QDir::cleanPath(QStringLiteral(QUILLBIN_SHARE_DIR_BUILD) + QStringLiteral("/Actions"));
}

QString RunnerProcess::libFolder()
{
    return actionsFolder() + QStringLiteral("/lib");
}

QString RunnerProcess::rubyInterpreter()
{
    return libFolder() + QStringLiteral("/ruby/ruby_%1/bin/ruby").arg(machineFolderName());
}

QString RunnerProcess::pythonInterpreter()
{
    return libFolder() + QStringLiteral("/python/python_%1/bin/python3").arg(machineFolderName());
}
