/*
 * Hands out one shared set of hooks, built on first use.
 */
#include "EngineHooks.h"

EngineHooks& EngineHooks::shared()
{
    static EngineHooks hooks;
    return hooks;
}
