/*
 * Finds where types end in a signature's text and walks marshalled values alongside the signature
 * that describes them. typeEnd answers the validity questions, while skipValue and skipArray call
 * each other, one level deeper for each container. These two index the signature without bounds
 * tests, so what reaches skipValues must have passed isValid first; a signature carried by a
 * variant gets its check here before it is followed.
 */
#include "TypeSignature.h"

#include <cstdint>
#include <optional>

namespace {

constexpr std::size_t kMaxSignatureLength = 255;
constexpr int kMaxContainerDepth = 32;
constexpr int kMaxTotalDepth = 64;
// Counts bytes, not elements: 64 MiB.
constexpr std::uint32_t kMaxArrayLength = 1u << 26;
constexpr std::string_view kBasicCodes = "ybnqiuxtdsogh";
constexpr std::size_t kInvalid = std::string_view::npos;

bool isBasic(char code)
{
    return code != '\0' && kBasicCodes.find(code) != std::string_view::npos;
}

// Where the complete type starting at the position ends, or kInvalid.
std::size_t typeEnd(std::string_view signature, std::size_t position, int arrays, int structs)
{
    if (position >= signature.size())
        return kInvalid;
    const char code = signature[position];
    // A variant is complete in one character, since the type of its content travels with the
    // value, not in this signature.
    if (isBasic(code) || code == 'v')
        return position + 1;
    if (code == 'a') {
        // The count is of the arrays already around this one, so the 32nd nested array passes and
        // the 33rd is refused.
        if (arrays == kMaxContainerDepth)
            return kInvalid;
        // A dict entry is accepted only here, directly behind its 'a'; a '{' met anywhere else
        // ends in kInvalid. In a{sv} the key is at 2, the value starts at 3 and ends at 4, where
        // the '}' has to be, so the result is 5. The entry uses up a struct level as well as an
        // array level.
        if (position + 1 < signature.size() && signature[position + 1] == '{') {
            if (structs == kMaxContainerDepth || position + 2 >= signature.size() || !isBasic(signature[position + 2]))
                return kInvalid;
            const std::size_t valueEnd = typeEnd(signature, position + 3, arrays + 1, structs + 1);
            if (valueEnd == kInvalid || valueEnd >= signature.size() || signature[valueEnd] != '}')
                return kInvalid;
            return valueEnd + 1;
        }
        return typeEnd(signature, position + 1, arrays + 1, structs);
    }
    if (code == '(') {
        if (structs == kMaxContainerDepth || position + 1 >= signature.size() || signature[position + 1] == ')')
            return kInvalid;
        std::size_t member = position + 1;
        while (member < signature.size() && signature[member] != ')') {
            // Steps from member to member: in (si) the position goes 1, 2, 3, finds the ')' there
            // and gives 4.
            member = typeEnd(signature, member, arrays, structs + 1);
            if (member == kInvalid)
                return kInvalid;
        }
        return member < signature.size() ? member + 1 : kInvalid;
    }
    return kInvalid;
}

// Strings, object paths and arrays align to 4 because a 32-bit length comes first. Signatures and
// variants start with a single length byte and so fall under the default of 1.
std::size_t alignment(char code)
{
    switch (code) {
    case 'n':
    case 'q':
        return 2;
    case 'b':
    case 'i':
    case 'u':
    case 'h':
    case 's':
    case 'o':
    case 'a':
        return 4;
    case 'x':
    case 't':
    case 'd':
    case '(':
    case '{':
        return 8;
    default:
        return 1;
    }
}

bool skipValue(WireCursor& cursor, std::string_view signature, std::size_t& position, int depth);

bool skipArray(WireCursor& cursor, std::string_view signature, std::size_t& position, int depth)
{
    const std::size_t element = position + 1;
    const std::optional<std::uint32_t> length = cursor.readUint32();
    // The padding to the first element is there even when the array is empty.
    if (!length || *length > kMaxArrayLength || !cursor.align(alignment(signature[element])))
        return false;
    // The length leaves out the padding just passed. A successful align keeps the offset within
    // the bytes, so the subtraction cannot wrap.
    if (*length > cursor.size() - cursor.offset())
        return false;
    const std::size_t end = cursor.offset() + *length;
    // Every element takes at least one byte, so this ends.
    while (cursor.offset() < end) {
        // The walk returns to the element type for every element, as they all share it.
        std::size_t elementPosition = element;
        if (!skipValue(cursor, signature, elementPosition, depth + 1))
            return false;
    }
    position = typeEnd(signature, element, 0, 0);
    // An element may run beyond the declared end: a length of 6 over 4-byte integers stops at 8,
    // and the array is refused.
    return cursor.offset() == end;
}

bool skipValue(WireCursor& cursor, std::string_view signature, std::size_t& position, int depth)
{
    // A variant brings a signature of its own, so the limits in typeEnd cannot bound this
    // recursion; the depth passed down through arrays, structs and variants does.
    if (depth >= kMaxTotalDepth)
        return false;
    const char code = signature[position];
    switch (code) {
    case 'y':
        ++position;
        return cursor.readByte().has_value();
    case 'b':
        ++position;
        return cursor.readBoolean().has_value();
    case 'n':
    case 'q':
    case 'i':
    case 'u':
    case 'h':
    case 'x':
    case 't':
    case 'd':
        ++position;
        // For these types the alignment is also the size. Booleans have their own case because
        // their value is restricted.
        return cursor.skipFixed(alignment(code));
    case 's':
        ++position;
        return cursor.readString().has_value();
    case 'o':
        ++position;
        return cursor.readObjectPath().has_value();
    case 'g': {
        ++position;
        const std::optional<std::string_view> carried = cursor.readSignature();
        // An empty signature is a valid value here, whereas the variant below needs exactly one
        // type.
        return carried && TypeSignature::isValid(*carried);
    }
    case 'v': {
        ++position;
        const std::optional<std::string_view> carried = cursor.readSignature();
        if (!carried || !TypeSignature::isSingleCompleteType(*carried))
            return false;
        std::size_t carriedPosition = 0;
        return skipValue(cursor, *carried, carriedPosition, depth + 1);
    }
    case 'a':
        return skipArray(cursor, signature, position, depth);
    case '(':
    case '{': {
        if (!cursor.align(8))
            return false;
        ++position;
        // A nested struct consumes its own ')' in the inner call, so that bracket does not end
        // this loop.
        while (signature[position] != ')' && signature[position] != '}') {
            if (!skipValue(cursor, signature, position, depth + 1))
                return false;
        }
        ++position;
        return true;
    }
    default:
        return false;
    }
}

} // namespace

bool TypeSignature::isValid(std::string_view signature)
{
    if (signature.size() > kMaxSignatureLength)
        return false;
    std::size_t position = 0;
    while (position < signature.size()) {
        position = typeEnd(signature, position, 0, 0);
        if (position == kInvalid)
            return false;
    }
    return true;
}

bool TypeSignature::isSingleCompleteType(std::string_view signature)
{
    // The last test tells one type from several: "ss" is valid, but its first type ends at 1, not
    // 2.
    return isValid(signature) && !signature.empty() && typeEnd(signature, 0, 0, 0) == signature.size();
}

bool TypeSignature::skipValues(WireCursor& cursor, std::string_view signature)
{
    std::size_t position = 0;
    while (position < signature.size()) {
        if (!skipValue(cursor, signature, position, 0))
            return false;
    }
    return true;
}
