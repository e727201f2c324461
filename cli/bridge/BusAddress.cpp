/*
 * Turns a bus address list into Unix sockets, kept in the order listed, and a refusal text for
 * each entry that cannot be used. Parsing cuts the list at semicolons, reads each entry's
 * comma-separated keys and decodes their values. A bad entry does not stop the ones after it, so a
 * result can hold both sockets and refusals.
 */
#include "BusAddress.h"

#include <cstdlib>
#include <optional>

namespace {

std::optional<int> hexDigit(char character)
{
    if (character >= '0' && character <= '9')
        return character - '0';
    if (character >= 'a' && character <= 'f')
        return character - 'a' + 10;
    if (character >= 'A' && character <= 'F')
        return character - 'A' + 10;
    return std::nullopt;
}

std::optional<std::string> unescaped(std::string_view value)
{
    std::string text;
    for (std::size_t index = 0; index < value.size(); ++index) {
        if (value[index] != '%') {
            text.push_back(value[index]);
            continue;
        }
        // An escape needs two hex digits: "%2F" gives 2 * 16 + 15 = 47, a slash, while "%2" at the
        // end or "%zz" refuses the whole value.
        const std::optional<int> high = index + 1 < value.size() ? hexDigit(value[index + 1]) : std::nullopt;
        const std::optional<int> low = index + 2 < value.size() ? hexDigit(value[index + 2]) : std::nullopt;
        if (!high || !low)
            return std::nullopt;
        text.push_back(static_cast<char>(*high * 16 + *low));
        index += 2;
    }
    // A file path ends at its first null byte for the system, so a value holding "%00" would name
    // a different file.
    if (text.find('\0') != std::string::npos)
        return std::nullopt;
    return text;
}

// The socket of one entry, or why there is none.
std::optional<BusAddress::Socket> entrySocket(std::string_view entry, std::string& refusal)
{
    const std::size_t colon = entry.find(':');
    if (colon == std::string_view::npos || entry.substr(0, colon) != "unix") {
        refusal = "the transport of \"" + std::string(entry) + "\" is not supported";
        return std::nullopt;
    }
    std::optional<BusAddress::Socket> socket;
    std::string_view keys = entry.substr(colon + 1);
    while (!keys.empty()) {
        // "path=/run/bus,guid=ab" is read as "path=/run/bus", then "guid=ab"; without a comma the
        // pair is all that remains.
        const std::size_t comma = keys.find(',');
        const std::string_view pair = keys.substr(0, comma);
        keys = comma == std::string_view::npos ? std::string_view() : keys.substr(comma + 1);
        const std::size_t equals = pair.find('=');
        const std::string_view key = pair.substr(0, equals);
        // A pair without "=" gives no value, just like a broken escape, and is refused whatever
        // its key.
        const std::optional<std::string> value
            = equals == std::string_view::npos ? std::nullopt : unescaped(pair.substr(equals + 1));
        if (!value) {
            refusal = "\"" + std::string(entry) + "\" does not read as an address";
            return std::nullopt;
        }
        if (key == "path" || key == "abstract") {
            // An entry must name exactly one socket, so a second path or abstract key is refused,
            // as is an empty value.
            if (socket || value->empty()) {
                refusal = "\"" + std::string(entry) + "\" names no one socket";
                return std::nullopt;
            }
            socket = BusAddress::Socket {*value, key == "abstract"};
        } else if (key != "guid") {
            refusal = "\"" + std::string(entry) + "\" has the key " + std::string(key) + ", which is not supported";
            return std::nullopt;
        }
    }
    if (!socket)
        refusal = "\"" + std::string(entry) + "\" names no socket";
    return socket;
}

} // namespace

BusAddress::Entries BusAddress::parse(std::string_view address)
{
    Entries entries;
    while (!address.empty()) {
        const std::size_t semicolon = address.find(';');
        const std::string_view entry = address.substr(0, semicolon);
        address = semicolon == std::string_view::npos ? std::string_view() : address.substr(semicolon + 1);
        // Empty entries, such as the one between two semicolons, give neither a socket nor a
        // refusal.
        if (entry.empty())
            continue;
        std::string refusal;
        if (const std::optional<Socket> socket = entrySocket(entry, refusal))
            entries.sockets.push_back(*socket);
        else
            entries.refusals.push_back(refusal);
    }
    // Keeps the rule that a result without sockets carries at least one reason.
    if (entries.sockets.empty() && entries.refusals.empty())
        entries.refusals.push_back("the bus address is empty");
    return entries;
}

BusAddress::Entries BusAddress::sessionBus()
{
    // A set variable decides even when it is empty: the result is then a refusal, and the runtime
    // directory is not tried.
    if (const char* address = secure_getenv("DBUS_SESSION_BUS_ADDRESS"))
        return parse(address);
    // Only an absolute directory is used: "/run/user/1000" gives the socket "/run/user/1000/bus".
    if (const char* runtime = secure_getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/')
        return {{Socket {std::string(runtime) + "/bus", false}}, {}};
    return {{}, {"neither DBUS_SESSION_BUS_ADDRESS nor XDG_RUNTIME_DIR is set"}};
}
