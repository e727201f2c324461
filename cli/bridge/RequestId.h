#pragma once

#include <optional>
#include <string>

namespace RequestId {
// A fresh random id in the UUID form ("8-4-4-4-12" lowercase hex digits, version 4), from the
// kernel's random source; nothing, with the reason, when that fails.
std::optional<std::string> make(std::string& error);
} // namespace RequestId
