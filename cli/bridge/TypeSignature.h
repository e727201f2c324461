#pragma once

#include "cli/bridge/WireCursor.h"

#include <string_view>

// D-Bus type signatures: which are valid, and moving past the values one describes, each checked as
// it is passed, so that a message is known to be well-formed before any of it is used.
namespace TypeSignature {

// At most 255 characters of complete types, with arrays and structs each nested at most 32 deep,
// no empty struct, and dict entries only as the elements of an array, keyed by a basic type.
bool isValid(std::string_view signature);
// A valid signature of exactly one complete type, as a variant carries.
bool isSingleCompleteType(std::string_view signature);
// Reads past the values of the valid signature; false when they break the wire format or nest
// containers (variants included) more than 64 deep.
bool skipValues(WireCursor& cursor, std::string_view signature);

} // namespace TypeSignature
