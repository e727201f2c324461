#pragma once

#include <string>
#include <string_view>

namespace Utf8Text {

// The bytes as valid UTF-8: each byte that does not begin a well-formed sequence (a stray or missing
// continuation byte, an overlong form, a surrogate, a value past U+10FFFF) becomes U+FFFD, and reading
// goes on at the next byte. Noncharacters are kept; D-Bus and the application accept them.
std::string withReplacements(std::string_view bytes);

// Whether the bytes are well-formed UTF-8 throughout, as the bus requires of every text it carries.
bool isWellFormed(std::string_view bytes);

// Whether the well-formed text holds a noncharacter (U+FDD0 to U+FDEF, or the last two code points of
// a plane).
bool holdsNoncharacter(std::string_view text);

} // namespace Utf8Text
