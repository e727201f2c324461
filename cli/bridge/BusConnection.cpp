/*
 * Carries marshalled messages over a Unix stream socket and cuts the incoming bytes back into
 * whole ones. open() picks a socket and writes the authentication and the Hello call together
 * without waiting; the bus's answer is judged only once receive() runs. receive() alternates
 * between takeBuffered(), which works on bytes already read, and readMore(), which waits for more.
 * Both share m_buffer and m_consumed: the first advances the offset, the second drops what lies
 * before it. open() must have succeeded before send() or receive() is used.
 */
#include "BusConnection.h"

#include "cli/CliLog.h"
#include "cli/bridge/BusAddress.h"
#include "cli/bridge/MessageReader.h"
#include "cli/bridge/OutgoingMessage.h"
#include "cli/bridge/SaslExternal.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The bus's answer to the authentication is one short line.
constexpr std::size_t kMaxAuthenticationLine = 1024;
constexpr std::size_t kReadSize = 65536;

std::string errorText(int error)
{
    return std::strerror(error);
}

} // namespace

BusConnection::~BusConnection()
{
    if (m_socket >= 0)
        close(m_socket);
}

bool BusConnection::open(std::string& error)
{
    const BusAddress::Entries entries = BusAddress::sessionBus();
    if (entries.sockets.empty()) {
        error = entries.refusals.front();
        return false;
    }
    for (const std::string& refusal : entries.refusals)
        CliLog::debug("Passing over a bus address: " + refusal);
    for (const BusAddress::Socket& socket : entries.sockets) {
        if (connectTo(socket.name, socket.abstract, error))
            break;
    }
    // Each failed attempt overwrites the error, so the reason returned is that of the last socket
    // tried.
    if (m_socket < 0)
        return false;
    const OutgoingMessage hello = OutgoingMessage::busCall("Hello", {}, {});
    // nextSerial() increments before it returns, so on a fresh connection Hello gets serial 1 and
    // not the forbidden 0.
    return send(SaslExternal::request(getuid()) + hello.marshal(nextSerial()), error);
}

bool BusConnection::connectTo(const std::string& name, bool abstract, std::string& error)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // An abstract name starts after a NUL and takes no terminating one.
    const std::size_t start = abstract ? 1 : 0;
    // With Linux's 108-byte sun_path both kinds of name may have 107 bytes: a path needs the last
    // byte for its NUL, an abstract name the first.
    if (name.size() + start >= sizeof address.sun_path + (abstract ? 1 : 0)) {
        error = "the socket name is too long: " + name;
        return false;
    }
    std::memcpy(address.sun_path + start, name.data(), name.size());
    // The length covers only the bytes in use, because in an abstract name trailing zeros would
    // count as part of the name.
    const socklen_t length
        = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + start + name.size() + (abstract ? 0 : 1));
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = errorText(errno);
        return false;
    }
    int connected;
    do {
        connected = connect(fd, reinterpret_cast<const sockaddr*>(&address), length);
    } while (connected < 0 && errno == EINTR);
    if (connected < 0) {
        // The text is made before close(), which may change errno.
        error = (abstract ? "@" : "") + name + ": " + errorText(errno);
        close(fd);
        return false;
    }
    m_socket = fd;
    return true;
}

bool BusConnection::send(std::string_view bytes, std::string& error)
{
    while (!bytes.empty()) {
        // A bus that has gone away gives EPIPE here; without MSG_NOSIGNAL the SIGPIPE would end
        // the process. The call may also take only part of the bytes, so the loop goes on with the
        // rest.
        const ssize_t sent = ::send(m_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0) {
            error = errorText(errno);
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

BusConnection::Received BusConnection::receive(std::optional<Deadline> deadline)
{
    while (true) {
        // Buffered messages come before the deadline is looked at, so one that has already arrived
        // whole is handed out even when the time is up.
        if (std::optional<Received> buffered = takeBuffered())
            return std::move(*buffered);
        if (std::optional<Received> outcome = readMore(deadline))
            return std::move(*outcome);
    }
}

std::optional<BusConnection::Received> BusConnection::takeBuffered()
{
    while (true) {
        const std::string_view pending = std::string_view(m_buffer).substr(m_consumed);
        if (!m_authenticated) {
            const std::size_t end = pending.find("\r\n");
            if (end == std::string_view::npos) {
                if (pending.size() > kMaxAuthenticationLine)
                    return Received {Received::Kind::Ended, {}, "the bus's answer to the authentication is too long"};
                return std::nullopt;
            }
            const std::string_view line = pending.substr(0, end);
            if (!SaslExternal::accepts(line))
                return Received {Received::Kind::Ended, {}, "the bus refused the authentication: " + std::string(line)};
            m_authenticated = true;
            // The 2 is for the line's CR and LF. The loop goes on because the same read may have
            // brought the first message too.
            m_consumed += end + 2;
            continue;
        }
        if (pending.size() < MessageReader::kFixedHeaderSize)
            return std::nullopt;
        const MessageReader::SizeOutcome size = MessageReader::messageSize(pending);
        // Without a size the start of the next message cannot be found, so this ends the
        // connection, unlike a single malformed message below.
        if (size.size == 0)
            return Received {Received::Kind::Ended, {}, "the bus sent " + size.error};
        if (pending.size() < size.size)
            return std::nullopt;
        MessageReader::ReadOutcome read = MessageReader::read(pending.substr(0, size.size));
        // The bytes are passed over before the outcome is looked at, so that a dropped message is
        // not read again on the next round.
        m_consumed += size.size;
        if (read.message)
            return Received {Received::Kind::Message, std::move(*read.message), {}};
        CliLog::debug("Dropping a message that breaks the wire format: " + read.error);
    }
}

std::optional<BusConnection::Received> BusConnection::readMore(std::optional<Deadline> deadline)
{
    pollfd readable {m_socket, POLLIN, 0};
    timespec wait {};
    if (deadline) {
        // The time left is worked out anew on each call, so interrupted waits and partial messages
        // do not extend the deadline.
        const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(*deadline - Deadline::clock::now());
        if (left.count() <= 0)
            return Received {Received::Kind::TimedOut, {}, {}};
        wait.tv_sec = static_cast<time_t>(left.count() / 1000000000);
        wait.tv_nsec = static_cast<long>(left.count() % 1000000000);
    }
    const int ready = ppoll(&readable, 1, deadline ? &wait : nullptr, nullptr);
    if (ready < 0 && errno != EINTR)
        return Received {Received::Kind::Ended, {}, errorText(errno)};
    // Neither an interruption nor an expired wait is reported here: the next call finds no time
    // left and returns TimedOut if the deadline has passed.
    if (ready <= 0)
        return std::nullopt;

    // What was handed out goes before the buffer grows, so that it never holds more than one
    // message and one read beyond it.
    m_buffer.erase(0, m_consumed);
    m_consumed = 0;
    const std::size_t kept = m_buffer.size();
    m_buffer.resize(kept + kReadSize);
    // poll may report a socket readable that then has nothing to give; MSG_DONTWAIT turns that
    // into EAGAIN, where a blocking read would outlast the deadline.
    const ssize_t count = recv(m_socket, m_buffer.data() + kept, kReadSize, MSG_DONTWAIT);
    m_buffer.resize(kept + (count > 0 ? static_cast<std::size_t>(count) : 0));
    if (count == 0)
        return Received {Received::Kind::Ended, {}, "the bus closed the connection"};
    if (count < 0 && errno != EINTR && errno != EAGAIN)
        return Received {Received::Kind::Ended, {}, errorText(errno)};
    return std::nullopt;
}
