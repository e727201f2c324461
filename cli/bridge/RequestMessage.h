#pragma once

#include "cli/bridge/MessageWriter.h"
#include "cli/command/Dictionary.h"

namespace RequestMessage {
// Appends the dictionary as one D-Bus argument of type a{sv}.
void appendDictionary(MessageWriter& writer, const Dictionary& dictionary);
} // namespace RequestMessage
