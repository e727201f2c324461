/*
 * Gives the SFTP tests a login to a local SSH server and the files around it. SetUp() decides
 * whether a test can run at all; login() then builds the variables that connect() tries on the
 * calling thread, returning the error or nothing. The destructor waits for upload threads while
 * the environment still exists.
 */
#include "SFTPTestFixture.h"

#include "builtin_actions/sftp/SFTPConnector.h"
#include "builtin_actions/sftp/SFTPUpload.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

SFTPTestFixture::SFTPTestFixture() = default;

SFTPTestFixture::~SFTPTestFixture()
{
    // A cancelled run's thread may still write its file; it must end before its folders go.
    dispatch.env.runUntil([] { return SFTPUpload::runningWorkThreads() == 0; });
}

void SFTPTestFixture::SetUp()
{
    // GTEST_SKIP returns from SetUp, so the assertion below judges only a machine that has the
    // test user.
    if (SshServer::user().isEmpty())
        GTEST_SKIP() << server.unavailableReason().toStdString();
    ASSERT_TRUE(server.unavailableReason().isEmpty()) << server.unavailableReason().toStdString();
}

QVariantMap SFTPTestFixture::login(const QVariantMap& options) const
{
    QVariantMap variables {
        {"server", "127.0.0.1"},
        {"port", QString::number(server.port())},
        {"username", SshServer::user()},
    };
    // An option replaces the default of the same key, so login({{"port", "1"}}) keeps the server
    // and the user.
    variables.insert(options);
    return variables;
}

void SFTPTestFixture::writeUserKnownHosts(const QByteArray& lines) const
{
    writeFile(QDir::homePath() + "/.ssh/known_hosts", lines);
}

std::optional<SFTPError> SFTPTestFixture::connect(const QVariantMap& variables) const
{
    SFTPError error;
    if (SFTPConnector().connect(variables, &error))
        return std::nullopt;
    return error;
}

QByteArray SFTPTestFixture::readAll(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads like an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void SFTPTestFixture::writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ADD_FAILURE() << "cannot write " << path.toStdString();
        return;
    }
    file.write(content);
}
