#pragma once

#include "cli/bridge/Message.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A connection to the session bus over its Unix socket, authenticated as this process's user. It
// sends marshalled messages and hands out the messages that arrive, each one read and checked whole;
// one that breaks the wire format is dropped, and a stream that can no longer be followed ends the
// connection.
class BusConnection
{
public:
    using Deadline = std::chrono::steady_clock::time_point;

    struct Received
    {
        enum class Kind { Message, TimedOut, Ended };
        Kind kind = Kind::Ended;
        Message message;
        // Why the connection ended.
        std::string reason;
    };

    BusConnection() = default;
    BusConnection(const BusConnection&) = delete;
    BusConnection& operator=(const BusConnection&) = delete;
    ~BusConnection();

    // Connects to the first of the session bus's sockets that takes the connection, and sends the
    // authentication and the bus's Hello call behind it; false, with the reason, when none does.
    bool open(std::string& error);
    // A fresh serial for a message to send.
    std::uint32_t nextSerial() { return ++m_serial; }
    bool send(std::string_view bytes, std::string& error);
    // The next message, waiting for it until the deadline (none: as long as it takes).
    Received receive(std::optional<Deadline> deadline);

private:
    bool connectTo(const std::string& name, bool abstract, std::string& error);
    // The next whole message or authentication line already read; nothing when more must be read.
    std::optional<Received> takeBuffered();
    std::optional<Received> readMore(std::optional<Deadline> deadline);

    int m_socket = -1;
    std::uint32_t m_serial = 0;
    bool m_authenticated = false;
    std::string m_buffer;
    // How much of the buffer was handed out already.
    std::size_t m_consumed = 0;
};
