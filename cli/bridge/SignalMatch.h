#pragma once

#include "cli/bridge/Message.h"

#include <string>

// A signal this client listens for: the match rule that asks the bus for it, and the same test made
// here on whatever arrives, since a bus may deliver signals that no rule of the connection admits.
struct SignalMatch
{
    std::string sender;
    std::string path;
    std::string interface;
    std::string member;
    // The first argument, a text.
    std::string arg0;

    std::string rule() const;
    bool admits(const Message& message) const;
};
