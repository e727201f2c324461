#pragma once

#include <QString>

// The error of a connection step or a remote operation. Either a failure of the SSH layer, which
// carries one of libssh2's error kinds (1 to 48, named after libssh2's error codes) and its message,
// or an error from elsewhere (the socket, a local file) with its own text.
class SFTPError
{
public:
    static constexpr int kGenericError = 1;
    static constexpr int kAuthenticationFailed = 18;
    static constexpr int kPublicKeyUnverified = 19;
    static constexpr int kKnownHosts = 46;

    // The kind of libssh2's error code -n is n for n from 1 to 48; any other code is a generic error.
    static SFTPError fromCode(int code, const QString& message);
    static SFTPError withKind(int kind, const QString& message);
    static SFTPError other(const QString& description);
    // A generic SSH failure without a message, for a caller to fill in.
    SFTPError() = default;

    bool isSSHFailure() const { return m_kind != 0; }
    // 0 for an error from elsewhere.
    int kind() const { return m_kind; }
    const QString& message() const { return m_message; }
    // The text an alert shows: "Error: <message> (code <n> = <name>)" for an SSH failure ("Error:
    // code <n> = <name>" without a message), else the error's own text without ")" at either end.
    QString description() const;

    static QString kindName(int kind);

private:
    SFTPError(int kind, const QString& message)
        : m_kind(kind)
        , m_message(message)
    {
    }

    int m_kind = kGenericError;
    QString m_message;
};
