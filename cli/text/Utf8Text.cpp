/*
 * Checks and repairs UTF-8 by reading one sequence at a time from the front of a shrinking view.
 * One decoder serves the repair, the validity check and the noncharacter search, so they agree on
 * what is well-formed. A length of 0 signals a malformed start.
 */
#include "Utf8Text.h"

namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

struct Sequence
{
    std::size_t length = 0;
    char32_t value = 0;
};

// The well-formed sequence at the start of the bytes, of length 0 when there is none.
Sequence leadingSequence(std::string_view bytes)
{
    // The bytes must not be empty, which each calling loop ensures.
    const auto lead = static_cast<unsigned char>(bytes.front());
    if (lead < 0x80)
        return {1, lead};
    std::size_t length = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    // C0 and C1 are left out because they could only begin overlong forms.
    if (lead >= 0xC2 && lead < 0xE0) {
        length = 2;
        value = lead & 0x1F;
        smallest = 0x80;
    } else if (lead >= 0xE0 && lead < 0xF0) {
        length = 3;
        value = lead & 0x0F;
        smallest = 0x800;
    } else if (lead >= 0xF0 && lead < 0xF5) {
        length = 4;
        value = lead & 0x07;
        smallest = 0x10000;
    } else {
        return {};
    }
    if (bytes.size() < length)
        return {};
    for (std::size_t index = 1; index < length; ++index) {
        const auto byte = static_cast<unsigned char>(bytes[index]);
        if (!isContinuation(byte))
            return {};
        // Each continuation byte adds six bits: C3 A9 gives 0x03, then 0xC0 | 0x29 = 0xE9.
        value = (value << 6) | (byte & 0x3F);
    }
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    // E0 80 80 decodes to 0, below the three-byte minimum of 0x800, and is refused as overlong.
    if (value < smallest || surrogate || value > 0x10FFFF)
        return {};
    return {length, value};
}

} // namespace

std::string Utf8Text::withReplacements(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        const std::size_t length = leadingSequence(bytes).length;
        // Dropping one byte keeps valid text after a broken sequence: E2 82 41 becomes two
        // replacement characters and "A".
        if (length == 0) {
            text += kReplacementCharacter;
            bytes.remove_prefix(1);
        } else {
            text += bytes.substr(0, length);
            bytes.remove_prefix(length);
        }
    }
    return text;
}

bool Utf8Text::isWellFormed(std::string_view bytes)
{
    while (!bytes.empty()) {
        const std::size_t length = leadingSequence(bytes).length;
        if (length == 0)
            return false;
        bytes.remove_prefix(length);
    }
    return true;
}

bool Utf8Text::holdsNoncharacter(std::string_view text)
{
    while (!text.empty()) {
        const Sequence sequence = leadingSequence(text);
        if (sequence.length == 0)
            return false;
        // The mask ignores the plane and the last bit, so 0x1FFFE and 0x1FFFF both match.
        if ((sequence.value >= 0xFDD0 && sequence.value <= 0xFDEF) || (sequence.value & 0xFFFE) == 0xFFFE)
            return true;
        text.remove_prefix(sequence.length);
    }
    return false;
}
