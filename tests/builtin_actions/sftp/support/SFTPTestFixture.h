#pragma once

#include "../../support/BuiltInRunFixture.h"
#include "builtin_actions/sftp/SFTPError.h"
#include "support/SshServer.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <optional>

// The built-in actions as at start-up beside a real sshd and its agent, with SSH_AUTH_SOCK pointing
// at that agent. A test is skipped when run without the test user that scripts/test makes, and
// fails when sshd does not start although the user exists.
class SFTPTestFixture : public BuiltInRunFixture
{
public:
    static QByteArray readAll(const QString& path);
    static void writeFile(const QString& path, const QByteArray& content);

protected:
    SFTPTestFixture();
    ~SFTPTestFixture() override;
    void SetUp() override;

    // The server's address and the test user, with the given options on top.
    QVariantMap login(const QVariantMap& options = {}) const;
    // ~/.ssh/known_hosts holding these lines.
    void writeUserKnownHosts(const QByteArray& lines) const;
    // Logs in on this thread; nothing when the login succeeded.
    std::optional<SFTPError> connect(const QVariantMap& variables) const;

    SshServer server;

private:
    ScopedEnvironmentVariable m_agent {"SSH_AUTH_SOCK", server.agentSocket()};
};
