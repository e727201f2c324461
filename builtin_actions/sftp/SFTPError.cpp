/*
 * Sorts failures into numbered kinds and builds the text shown for them. fromCode() and withKind()
 * force their input into the range of the name table, while other() stores kind 0, the mark of an
 * error from outside the SSH layer. description() branches on that mark, and looks up a name only
 * for SSH failures.
 */
#include "SFTPError.h"

#include <array>

namespace {

// The position is the meaning: kind n is entry n - 1, so kind 18 is "authenticationFailed" at
// index 17. Reordering entries renames errors, and the array's size is also the upper bound in the
// checks below.
constexpr std::array<const char*, 48> kKindNames {
    "genericError",
    "bannerRecv",
    "bannerSend",
    "invalidMac",
    "kexFailure",
    "alloc",
    "socketSend",
    "keyExchangeFailure",
    "errorTimeout",
    "hostkeyInit",
    "hostkeySign",
    "decrypt",
    "socketDisconnect",
    "proto",
    "passwordExpired",
    "file",
    "methodNone",
    "authenticationFailed",
    "publicKeyUnverified",
    "channelOutOfOrder",
    "channelFailure",
    "channelRequestDenied",
    "channelUnknown",
    "channelWindowExceeded",
    "channelPacketExceeded",
    "channelClosed",
    "channelEofSent",
    "scpProtocol",
    "zlib",
    "socketTimeout",
    "sftpProtocol",
    "requestDenied",
    "methodNotSupported",
    "inval",
    "invalidPollType",
    "publicKeyProtocol",
    "eagain",
    "bufferTooSmall",
    "badUse",
    "compress",
    "outOfBoundary",
    "agentProtocol",
    "socketRecv",
    "encrypt",
    "badSocket",
    "knownHosts",
    "channelWindowFull",
    "keyfileAuthFailed",
};

} // namespace

SFTPError SFTPError::fromCode(int code, const QString& message)
{
    // The size is cast to int before it is negated, since negating the unsigned size would wrap to
    // a huge number. -18 gives kind 18; 0, 5 and -49 give 1.
    const int kind = code <= -1 && code >= -int(kKindNames.size()) ? -code : kGenericError;
    return SFTPError(kind, message);
}

// 0 counts as out of range and becomes 1, so this cannot produce an error from elsewhere.
SFTPError SFTPError::withKind(int kind, const QString& message)
{
    return SFTPError(kind >= 1 && kind <= int(kKindNames.size()) ? kind : kGenericError, message);
}

SFTPError SFTPError::other(const QString& description)
{
    return SFTPError(0, description);
}

QString SFTPError::description() const
{
    if (!isSSHFailure()) {
        QString text = m_message;
        // Both loops also end on an empty text, which neither starts nor ends with ")".
        while (text.startsWith(QLatin1Char(')')))
            text.remove(0, 1);
        while (text.endsWith(QLatin1Char(')')))
            text.chop(1);
        return text;
    }
    const QString code = QStringLiteral("code %1 = %2").arg(m_kind).arg(kindName(m_kind));
    if (m_message.isEmpty())
        return QStringLiteral("Error: ") + code;
    // Both values go in with one arg() call, so a "%2" within the message is not taken for a
    // marker.
    return QStringLiteral("Error: %1 (%2)").arg(m_message, code);
}

QString SFTPError::kindName(int kind)
{
    if (kind < 1 || kind > int(kKindNames.size()))
        return {};
    return QLatin1String(kKindNames[std::size_t(kind - 1)]);
}
