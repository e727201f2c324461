/*
 * Resolves a host name and tries its addresses in turn until one accepts a TCP connection. The
 * socket is made non-blocking for the attempt, so the wait can be cut into short polls between
 * looks at the deadline and the cancel flag; it gets its old flags back once connected. Inside, a
 * failure travels as an errno value, and connectToHost turns the last one into the text for
 * *error. The descriptor returned on success is the caller's to close.
 */
#include "TcpConnector.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

constexpr auto kCancelCheckInterval = 100ms;

QString systemErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool isCancelled(const std::atomic_bool* cancelled)
{
    return cancelled && cancelled->load();
}

// 0 once connected, else the errno of the failure (ETIMEDOUT after the time-out, ECANCELED when
// cancelled).
int connectWithin(int fd,
                  const sockaddr* address,
                  socklen_t length,
                  std::chrono::milliseconds timeout,
                  const std::atomic_bool* cancelled)
{
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0)
        return errno;
    if (::connect(fd, address, length) < 0 && errno != EINPROGRESS)
        return errno;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Looked at before each poll, so a cancel takes effect within about 100 ms; a flag already
        // set wins even over a connection made at once.
        if (isCancelled(cancelled))
            return ECANCELED;
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left <= 0ms)
            return ETIMEDOUT;
        pollfd waiting {fd, POLLOUT, 0};
        // Waits for the shorter of the time left and the check interval: 30 ms with 30 ms left,
        // 100 ms with 5 s left. An interrupted poll (EINTR) goes round again against the same
        // deadline.
        const int ready
            = ::poll(&waiting, 1, int(std::min(left, std::chrono::milliseconds(kCancelCheckInterval)).count()));
        if (ready < 0 && errno != EINTR)
            return errno;
        if (ready > 0)
            break;
    }
    // A refused connection also ends the poll, so a ready socket need not be a connected one.
    // SO_ERROR holds the outcome, 0 for success.
    int result = 0;
    socklen_t resultLength = sizeof(result);
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &result, &resultLength) < 0)
        return errno;
    if (result != 0)
        return result;
    // libssh2 works in blocking mode on the socket it is given.
    return ::fcntl(fd, F_SETFL, flags) < 0 ? errno : 0;
}

} // namespace

namespace TcpConnector {

int connectToHost(const QString& host,
                  int port,
                  std::chrono::milliseconds timeout,
                  const std::atomic_bool* cancelled,
                  SFTPError* error)
{
    const QString where = QStringLiteral("%1 port %2").arg(host).arg(port);
    if (port < 1 || port > 65535) {
        *error = SFTPError::other(QStringLiteral("The port %1 is not between 1 and 65535").arg(port));
        return -1;
    }
    addrinfo hints {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* addresses = nullptr;
    const int resolved
        = ::getaddrinfo(host.toUtf8().constData(), QByteArray::number(port).constData(), &hints, &addresses);
    if (resolved != 0) {
        *error = SFTPError::other(QStringLiteral("Could not find the server \"%1\": %2")
                                      .arg(host, QString::fromLocal8Bit(::gai_strerror(resolved))));
        return -1;
    }
    int lastError = EHOSTUNREACH;
    int fd = -1;
    // The time-out applies to each address, so two that never answer take twice as long. If none
    // connects, only the last failure is reported.
    for (const addrinfo* address = addresses; address; address = address->ai_next) {
        fd = ::socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC, address->ai_protocol);
        if (fd < 0) {
            lastError = errno;
            continue;
        }
        lastError = connectWithin(fd, address->ai_addr, address->ai_addrlen, timeout, cancelled);
        if (lastError == 0)
            break;
        ::close(fd);
        // The test after the loop takes fd >= 0 for success, so a closed descriptor must not stay
        // in it.
        fd = -1;
        if (lastError == ECANCELED)
            break;
    }
    ::freeaddrinfo(addresses);
    if (fd >= 0)
        return fd;
    if (lastError == ETIMEDOUT)
        *error = SFTPError::other(QStringLiteral("Connecting to %1 timed out after %2 seconds")
                                      .arg(where)
                                      .arg(std::chrono::duration_cast<std::chrono::seconds>(timeout).count()));
    else
        *error = SFTPError::other(QStringLiteral("Could not connect to %1: %2").arg(where, systemErrorText(lastError)));
    return -1;
}

} // namespace TcpConnector
