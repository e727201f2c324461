#pragma once

#include <string>
#include <string_view>

namespace Utf8Text {

// The bytes as valid UTF-8: each byte that does not begin a well-formed sequence (a stray or missing
// continuation byte, an overlong form, a surrogate, a value past U+10FFFF) becomes U+FFFD, and reading
// goes on at the next byte. Noncharacters are kept; D-Bus and the application accept them.
std::string withReplacements(std::string_view bytes);

} // namespace Utf8Text
