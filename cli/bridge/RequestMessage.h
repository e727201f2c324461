#pragma once

#include "cli/command/Dictionary.h"

#include <systemd/sd-bus.h>

namespace RequestMessage {
// Appends the dictionary as one D-Bus argument of type a{sv}; returns a negative errno on failure.
int appendDictionary(sd_bus_message* message, const Dictionary& dictionary);
} // namespace RequestMessage
