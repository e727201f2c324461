/*
 * Reads a time span as a sum of number and unit pairs and returns it in microseconds. parse()
 * takes one pair after another from the front of the text through component(), which shortens the
 * view it is given.
 */
#include "ReplyTimeLimit.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace {

using std::chrono::microseconds;

struct Unit
{
    std::string_view name;
    std::int64_t microseconds;
};

// Longer names first, so that "ms" is not read as "m" followed by "s".
constexpr std::array<Unit, 22> kUnits {{
    {"seconds", 1000000},   {"second", 1000000},  {"sec", 1000000},   {"s", 1000000},
    {"minutes", 60000000},  {"minute", 60000000}, {"min", 60000000},  {"msec", 1000},
    {"ms", 1000},           {"m", 60000000},      {"usec", 1},        {"us", 1},
    {"hours", 3600000000},  {"hour", 3600000000}, {"hr", 3600000000}, {"h", 3600000000},
    {"days", 86400000000},  {"day", 86400000000}, {"d", 86400000000}, {"weeks", 604800000000},
    {"week", 604800000000}, {"w", 604800000000},
}};

bool isDigit(char character)
{
    return character >= '0' && character <= '9';
}

void skipSpaces(std::string_view& text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
}

// One number and its unit from the front of the text, in microseconds.
std::optional<double> component(std::string_view& text)
{
    double whole = 0;
    double fraction = 0;
    double scale = 1;
    bool digits = false;
    while (!text.empty() && isDigit(text.front())) {
        whole = whole * 10 + (text.front() - '0');
        digits = true;
        text.remove_prefix(1);
    }
    if (!text.empty() && text.front() == '.') {
        text.remove_prefix(1);
        while (!text.empty() && isDigit(text.front())) {
            scale /= 10;
            fraction += (text.front() - '0') * scale;
            // Digits on either side of the point are enough: ".5" and "5." read, a lone "." does
            // not.
            digits = true;
            text.remove_prefix(1);
        }
    }
    if (!digits)
        return std::nullopt;
    skipSpaces(text);
    std::int64_t unit = 1000000;
    for (const Unit& candidate : kUnits) {
        if (text.starts_with(candidate.name)) {
            unit = candidate.microseconds;
            text.remove_prefix(candidate.name.size());
            break;
        }
    }
    // "1.5s" gives (1 + 0.5) * 1000000, which is 1500000.
    return (whole + fraction) * static_cast<double>(unit);
}

} // namespace

std::optional<microseconds> ReplyTimeLimit::parse(std::string_view text)
{
    skipSpaces(text);
    // Only the exact word matches; with a space behind it the text finds no digits and falls back
    // to the default.
    if (text == "infinity")
        return std::nullopt;
    double total = 0;
    while (true) {
        skipSpaces(text);
        if (text.empty())
            break;
        const std::optional<double> part = component(text);
        // One unreadable part discards the parts already summed. "1min 30s" adds 60000000 and
        // 30000000 to reach 90 seconds.
        if (!part)
            return kDefault;
        total += *part;
    }
    // Beyond a year the limit is no limit in practice, and the sum cannot overflow a deadline.
    constexpr double kLongest = 365.0 * 86400000000.0;
    if (total < 1)
        return kDefault;
    // The limit is applied while the value is still a double, as converting one too large for the
    // integer is undefined.
    return microseconds(static_cast<std::int64_t>(total < kLongest ? total : kLongest));
}

std::optional<microseconds> ReplyTimeLimit::fromEnvironment()
{
    // secure_getenv() gives null in a process running with raised privileges, such as a setuid
    // one, so the default applies there.
    const char* text = secure_getenv("SYSTEMD_BUS_TIMEOUT");
    return text ? parse(text) : kDefault;
}
