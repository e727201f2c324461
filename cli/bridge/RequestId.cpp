/*
 * Makes a random UUID by filling 16 bytes, fixing its version and variant bits and spelling the
 * result in hex.
 */
#include "RequestId.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <sys/random.h>

std::optional<std::string> RequestId::make(std::string& error)
{
    std::array<std::uint8_t, 16> bytes {};
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        // The call may be interrupted or return fewer bytes than asked for, so the loop continues
        // from what is filled.
        const ssize_t count = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            error = std::strerror(errno);
            return std::nullopt;
        }
        filled += static_cast<std::size_t>(count);
    }
    // Two bytes of 0xFF become 0x4F, for version 4, and 0xBF, for the standard variant.
    bytes[6] = (bytes[6] & 0x0F) | 0x40;
    bytes[8] = (bytes[8] & 0x3F) | 0x80;
    constexpr char kHexDigits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t index = 0; index < bytes.size(); ++index) {
        if (index == 4 || index == 6 || index == 8 || index == 10)
            text.push_back('-');
        text.push_back(kHexDigits[bytes[index] >> 4]);
        text.push_back(kHexDigits[bytes[index] & 0xF]);
    }
    return text;
}
