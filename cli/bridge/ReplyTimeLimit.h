#pragma once

#include <chrono>
#include <optional>
#include <string_view>

// How long a call waits for its reply: 25 seconds, or what $SYSTEMD_BUS_TIMEOUT says, as with every
// other program on the session bus that follows that variable.
namespace ReplyTimeLimit {

inline constexpr std::chrono::microseconds kDefault = std::chrono::seconds(25);

// A time span as systemd writes one ("5", "1.5s", "500ms", "1min 30s", "infinity"); a bare number
// counts seconds. Nothing means no limit; the default when the text is empty, zero or does not read.
std::optional<std::chrono::microseconds> parse(std::string_view text);

// The limit from the environment.
std::optional<std::chrono::microseconds> fromEnvironment();

} // namespace ReplyTimeLimit
