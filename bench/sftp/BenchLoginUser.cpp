/*
 * Settles in the constructor which account the benchmark logs in with, and leaves its name and
 * password in two environment variables. Values already set are kept; otherwise root makes an
 * account with useradd, gives it a password through chpasswd and exports both, and the destructor
 * removes it with userdel. A step that fails stores a reason and returns early, so check the
 * reason before using the variables.
 */
#include "BenchLoginUser.h"

#include <QByteArray>
#include <QProcess>
#include <QRandomGenerator>

#include <cstdio>
#include <unistd.h>

namespace {

bool run(const QString& program, const QStringList& arguments, const QByteArray& input = {})
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, arguments);
    process.write(input);
    // Gives chpasswd its end of input; without it the tool would wait for more lines until the 30
    // s limit.
    process.closeWriteChannel();
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

BenchLoginUser::BenchLoginUser()
{
    if (!qEnvironmentVariableIsEmpty("QUILLBIN_SFTP_TEST_USER")) {
        if (qEnvironmentVariableIsEmpty("QUILLBIN_SFTP_TEST_PASSWORD"))
            m_unavailableReason = QStringLiteral("QUILLBIN_SFTP_TEST_USER is set without QUILLBIN_SFTP_TEST_PASSWORD");
        return;
    }
    if (geteuid() != 0) {
        m_unavailableReason = QStringLiteral("no account for sshd to let in: run as root (an account is made for "
                                             "the run) or set QUILLBIN_SFTP_TEST_USER and QUILLBIN_SFTP_TEST_PASSWORD");
        return;
    }
    const QString user = QStringLiteral("qbbench%1").arg(getpid());
    const QString password = QString::number(QRandomGenerator::system()->generate64(), 36);
    if (!run(QStringLiteral("useradd"),
             {"--no-create-home", "--home-dir", "/nonexistent", "--shell", "/usr/sbin/nologin", user})) {
        m_unavailableReason = QStringLiteral("useradd could not make the account ") + user;
        return;
    }
    // Set before chpasswd runs, so that the destructor removes the account even when setting the
    // password fails. It stays empty for an account that was configured beforehand, which is
    // therefore left alone.
    m_madeUser = user;
    if (!run(QStringLiteral("chpasswd"), {}, (user + QLatin1Char(':') + password + QLatin1Char('\n')).toUtf8())) {
        m_unavailableReason = QStringLiteral("chpasswd could not set the password of ") + user;
        return;
    }
    qputenv("QUILLBIN_SFTP_TEST_USER", user.toUtf8());
    qputenv("QUILLBIN_SFTP_TEST_PASSWORD", password.toUtf8());
    // Named, so that whoever stops the run before its end knows which account to remove.
    std::fprintf(stderr, "bench_sftp: made the account %s for this run\n", qPrintable(user));
}

BenchLoginUser::~BenchLoginUser()
{
    if (!m_madeUser.isEmpty() && !run(QStringLiteral("userdel"), {m_madeUser}))
        std::fprintf(stderr, "bench_sftp: userdel could not remove the account %s\n", qPrintable(m_madeUser));
}
