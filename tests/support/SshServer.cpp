/*
 * Runs an sshd and an ssh-agent as child processes, with their keys, configuration, log and served
 * files in one temporary folder. The constructor checks the user, the account and the sshd binary;
 * start() then makes the keys, the remote folder and the configuration, starts the server on a
 * probed port and loads the agent. The first step that fails supplies the text of
 * m_unavailableReason. The other methods derive their paths from m_root, so they work on the same
 * files that start() wrote.
 */
#include "SshServer.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Named in full: the tests' stand-ins for the desktop's programs replace PATH.
constexpr const char* kSshd = "/usr/sbin/sshd";
constexpr const char* kSshKeygen = "/usr/bin/ssh-keygen";
constexpr const char* kSshAgent = "/usr/bin/ssh-agent";
constexpr const char* kSshAdd = "/usr/bin/ssh-add";

// Empty when the program ran and succeeded, else what went wrong.
QString run(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment = {})
{
    QProcess process;
    // With no environment given, the child inherits this process's own.
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    // Merged, so that what the program wrote to standard error is in the message returned below.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return {};
    return QStringLiteral("%1 %2 failed (%3): %4")
        .arg(program, arguments.join(' '), process.errorString(), QString::fromLocal8Bit(process.readAll()));
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int freePort()
{
    QTcpServer probe;
    // Port 0 asks the system for a free port. The probe closes on return and releases it, so the
    // number is only likely to be free still; start() allows for that by retrying. 0 means that
    // nothing could listen.
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

} // namespace

SshServer::SshServer(QStringList firstConfigLines)
    : m_firstConfigLines(std::move(firstConfigLines))
{
    if (user().isEmpty() || password().isEmpty())
        m_unavailableReason = "no test user: run the tests through scripts/test, which creates one";
    else if (!getpwnam(user().toLocal8Bit().constData()))
        m_unavailableReason = "the test user " + user() + " does not exist";
    else if (!QFile::exists(kSshd))
        m_unavailableReason = "sshd is not installed (see scripts/deps.txt)";
    else
        m_unavailableReason = start();
}

SshServer::~SshServer()
{
    // A pointer is null when start() was not reached or returned before creating that process.
    // This body runs before the members are destroyed, so both processes have been told to stop
    // before m_root deletes the folder that holds their files.
    for (QProcess* process : {m_server.get(), m_agent.get()}) {
        if (process && process->state() != QProcess::NotRunning) {
            process->terminate();
            if (!process->waitForFinished(5000))
                process->kill();
            process->waitForFinished(5000);
        }
    }
}

QString SshServer::user()
{
    return qEnvironmentVariable("QUILLBIN_SFTP_TEST_USER");
}

QString SshServer::password()
{
    return qEnvironmentVariable("QUILLBIN_SFTP_TEST_PASSWORD");
}

QVariantMap SshServer::keyLoginOptions() const
{
    // The key needs no passphrase, because makeKey() creates it with an empty one.
    return {
        {"server", "127.0.0.1"},
        {"port", QString::number(m_port)},
        {"username", user()},
        {"path", authorizedKey()},
        {"path_secondary", authorizedKey() + ".pub"},
        {"blank_password", "1"},
    };
}

QByteArray SshServer::hostPublicKey() const
{
    return readAll(m_root.path() + "/host_ed25519.pub").trimmed();
}

QByteArray SshServer::knownHostsLine(bool ownKey, bool hashed) const
{
    // The other key is the refused client key's public half: a well-formed ed25519 key that is not
    // this server's.
    const QByteArray key = ownKey ? hostPublicKey() : readAll(refusedKey() + ".pub").trimmed();
    // Drops the comment that ends a public key file: "ssh-ed25519 AAAA quillbin-test" becomes
    // "ssh-ed25519 AAAA".
    const QByteArray typeAndKey = key.split(' ').mid(0, 2).join(' ');
    const QString file = m_root.path() + "/known_hosts_line";
    QFile line(file);
    if (!line.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    line.write("[127.0.0.1]:" + QByteArray::number(m_port) + ' ' + typeAndKey + '\n');
    // Closed before ssh-keygen runs, so that the whole line is on disk; -H then replaces the host
    // name with its hash in that same file, which is read back below.
    line.close();
    if (hashed && !run(kSshKeygen, {"-q", "-H", "-f", file}).isEmpty())
        return {};
    return readAll(file);
}

QString SshServer::hostFingerprint() const
{
    QProcess keygen;
    keygen.start(kSshKeygen, {"-l", "-E", "sha256", "-f", m_root.path() + "/host_ed25519.pub"});
    keygen.waitForFinished(30000);
    // ssh-keygen prints the key size, the fingerprint, the comment and the type, separated by
    // spaces, so field 1 (counted from 0) is the fingerprint. No output gives an empty string.
    return QString::fromLatin1(keygen.readAllStandardOutput()).section(' ', 1, 1);
}

bool SshServer::removeAgentKeys() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // ssh-add finds its agent through this variable, so the test's agent is emptied and not one
    // that the caller's session runs.
    environment.insert("SSH_AUTH_SOCK", agentSocket());
    return run(kSshAdd, {"-q", "-D"}, environment).isEmpty();
}

QByteArray SshServer::log() const
{
    return readAll(logFile());
}

bool SshServer::writeRemoteFile(const QString& relativePath, const QByteArray& content) const
{
    const QString path = remoteFolder() + '/' + relativePath;
    QFile file(path);
    // The parent folder must exist already; makeRemoteFolder() can make it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        return false;
    file.close();
    const passwd* account = getpwnam(user().toLocal8Bit().constData());
    // The test process creates the file as its own user, so it is handed to the account that logs
    // in. Giving a file to another user needs root.
    return account && ::chown(QFile::encodeName(path).constData(), account->pw_uid, account->pw_gid) == 0;
}

QString SshServer::makeRemoteFolder(const QString& relativePath, int permissions) const
{
    const passwd* account = getpwnam(user().toLocal8Bit().constData());
    QString path = remoteFolder();
    const auto own = [account](const QString& folder) {
        return account && ::chown(QFile::encodeName(folder).constData(), account->pw_uid, account->pw_gid) == 0;
    };
    if (!QDir().mkpath(path) || !own(path))
        return {};
    // "a/b" makes and hands over remote/a, then remote/a/b, since a parent left with the test
    // process's user would keep the login user from changing its contents. The result of mkdir()
    // is not needed: a folder may exist already, and one that could not be made fails in own().
    // The permissions go to the last folder only.
    for (const QString& component : relativePath.split('/', Qt::SkipEmptyParts)) {
        path += '/' + component;
        QDir().mkdir(path);
        if (!own(path))
            return {};
    }
    ::chmod(QFile::encodeName(path).constData(), mode_t(permissions));
    return path;
}

QString SshServer::start()
{
    if (!m_root.isValid())
        return "no temporary folder";
    // sshd refuses a world-readable key and needs its privilege-separation folder.
    QDir().mkpath("/run/sshd");
    const QString hostKey = m_root.path() + "/host_ed25519";
    for (const QString& key : {hostKey, authorizedKey(), refusedKey()})
        if (const QString failure = makeKey(key); !failure.isEmpty())
            return failure;
    // Only this key is listed, which is what makes the server turn down the one at refusedKey().
    if (!QFile::copy(authorizedKey() + ".pub", m_root.path() + "/authorized_keys"))
        return "the authorized key could not be copied";
    ::chmod(QFile::encodeName(m_root.path()).constData(), 0755);
    // The remote folder lies inside m_root, which QTemporaryDir opens to its owner only. The 0755
    // set above lets the logged-in user pass through to it.
    if (makeRemoteFolder(QString()).isEmpty())
        return "the remote folder could not be made";

    // Used for both the subsystem and ForceCommand below, so a session that asks for a shell or a
    // command gets SFTP as well.
    const QString sftp = "internal-sftp -d " + remoteFolder() + " -u 022";
    QStringList config = m_firstConfigLines;
    config += QStringList {
        "ListenAddress 127.0.0.1",
        "HostKey " + hostKey,
        "PidFile none",
        "UsePAM no",
        "PasswordAuthentication yes",
        "KbdInteractiveAuthentication no",
        "PubkeyAuthentication yes",
        "AuthorizedKeysFile " + m_root.path() + "/authorized_keys",
        // The test's folders belong to root and sit under /tmp, which sshd's ownership checks refuse.
        "StrictModes no",
        "PermitRootLogin no",
        "AllowUsers " + user(),
        "MaxAuthTries 20",
        "LogLevel VERBOSE",
        "Subsystem sftp " + sftp,
        "ForceCommand " + sftp,
    };
    QFile configFile(m_root.path() + "/sshd_config");
    if (!configFile.open(QIODevice::WriteOnly))
        return "the configuration could not be written";
    configFile.write(config.join('\n').toUtf8() + '\n');
    configFile.close();
    // Checks the finished file, the caller's lines included, so a bad keyword is reported at once
    // and not after three failed starts.
    if (const QString failure = run(kSshd, {"-t", "-f", configFile.fileName()}); !failure.isEmpty())
        return failure;

    // Another program may take the free port before sshd does; a second port is tried then.
    for (int attempt = 0; attempt < 3 && !m_server; ++attempt) {
        // The port goes on the command line and not into the configuration, so each attempt can
        // use a new one with the same file.
        m_port = freePort();
        auto server = std::make_unique<QProcess>();
        // A file, not a pipe: the test reads it while no event loop runs.
        server->setStandardErrorFile(logFile());
        // -D keeps sshd in the foreground, so that this QProcess stays its parent and can stop it;
        // -e sends its log to standard error, which is the file set above.
        server->start(kSshd, {"-D", "-e", "-f", configFile.fileName(), "-p", QString::number(m_port)});
        // Only a server that accepts connections is kept, which also ends the loop. Otherwise the
        // local QProcess goes out of scope and kills its child before the next attempt.
        if (server->waitForStarted(10000) && waitUntilListening(*server))
            m_server = std::move(server);
    }
    if (!m_server)
        return "sshd did not start:\n" + QString::fromLocal8Bit(log());

    m_agent = std::make_unique<QProcess>();
    m_agent->start(kSshAgent, {"-D", "-a", agentSocket()});
    // ssh-add can reach the agent only once its socket exists. If it does not appear within about
    // 10 seconds, ssh-add fails below and its message becomes the reason.
    for (int waited = 0; waited < 10000 && !QFile::exists(agentSocket()); waited += 20)
        QThread::msleep(20);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("SSH_AUTH_SOCK", agentSocket());
    return run(kSshAdd, {"-q", authorizedKey()}, environment);
}

QString SshServer::makeKey(const QString& path) const
{
    // The empty -N sets no passphrase; without the option ssh-keygen would ask for one and wait
    // for an answer.
    return run(kSshKeygen, {"-q", "-t", "ed25519", "-N", "", "-C", "quillbin-test", "-f", path});
}

bool SshServer::waitUntilListening(const QProcess& server) const
{
    for (int waited = 0; waited < 10000; waited += 50) {
        if (server.state() == QProcess::NotRunning)
            return false;
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, quint16(m_port));
        // A started process need not be listening yet, so readiness is a connection that succeeds,
        // tried up to 200 times (10000 / 50).
        if (probe.waitForConnected(200))
            return true;
        QThread::msleep(50);
    }
    return false;
}
