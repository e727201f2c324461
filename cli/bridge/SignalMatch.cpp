/*
 * Builds the match rule and repeats its conditions on a received message, cheap header comparisons
 * first and the body last.
 */
#include "SignalMatch.h"

#include "cli/bridge/WireCursor.h"

#include <optional>
#include <string_view>

std::string SignalMatch::rule() const
{
    return "type='signal',sender='" + sender + "',path='" + path + "',interface='" + interface + "',member='" + member
        + "',arg0='" + arg0 + "'";
}

bool SignalMatch::admits(const Message& message) const
{
    // The signature must begin with a string, or readString below would take some other type's
    // bytes for a length and text.
    if (message.type != Message::Signal || message.sender != sender || message.path != path
        || message.interface != interface || message.member != member || !message.signature.starts_with('s'))
        return false;
    WireCursor body(message.body, message.bigEndian);
    const std::optional<std::string_view> first = body.readString();
    return first && *first == arg0;
}
