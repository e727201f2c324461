/*
 * Builds the opening bytes of the SASL EXTERNAL login and judges the bus's answer to them.
 */
#include "SaslExternal.h"

std::string SaslExternal::request(uid_t user)
{
    constexpr char kHexDigits[] = "0123456789abcdef";
    std::string hexUser;
    // Each decimal digit's character code becomes two hex digits: user 1000 gives 31303030.
    for (const char digit : std::to_string(user)) {
        hexUser.push_back(kHexDigits[static_cast<unsigned char>(digit) >> 4]);
        hexUser.push_back(kHexDigits[static_cast<unsigned char>(digit) & 0xF]);
    }
    return std::string(1, '\0') + "AUTH EXTERNAL " + hexUser + "\r\nBEGIN\r\n";
}

bool SaslExternal::accepts(std::string_view line)
{
    return line.starts_with("OK ") && line.size() > 3;
}
