#pragma once

#include <string_view>

namespace CliLog {
// Diagnostics of the bridge, written to standard error only when QUILLBIN_CLI_DEBUG is set, so that
// the tool's output stays exactly the application's replies.
void debug(std::string_view text);
} // namespace CliLog
