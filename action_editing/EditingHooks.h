#pragma once

#include "platform/core/Hook.h"

// What action editing asks of the parts built beside or above it (the built-in actions, the action
// library, the grid, the shell): the shell fills these at start-up, and a hook called before that
// logs a warning once (see Hook). Reached as EditingHooks::shared().<group>.<hook>() and the like.
// The holder copies whole, so a test can put back the hooks it found.
struct EditingHooks
{
    static EditingHooks& shared();
};
