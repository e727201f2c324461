#pragma once

#include <string>
#include <string_view>
#include <vector>

// Where the session bus is reached: the Unix sockets of a D-Bus address, in the order to try them.
namespace BusAddress {

struct Socket
{
    // A file system path, or the name of a socket in the abstract namespace.
    std::string name;
    bool abstract = false;

    bool operator==(const Socket&) const = default;
};

struct Entries
{
    std::vector<Socket> sockets;
    // Why each entry that names no socket this client can connect to was passed over.
    std::vector<std::string> refusals;
};

// The entries of an address ("unix:path=/run/user/1000/bus;unix:abstract=/tmp/dbus-x,guid=..."):
// unix:path= and unix:abstract= are taken, with their %-escapes undone; every other transport, and a
// unix: entry naming neither or both, is refused.
Entries parse(std::string_view address);

// The session bus's entries: $DBUS_SESSION_BUS_ADDRESS, or when that is unset the socket "bus" in
// $XDG_RUNTIME_DIR.
Entries sessionBus();

} // namespace BusAddress
