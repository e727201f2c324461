/*
 * Holds the one shared set of hooks, built on first use.
 */
#include "GridHooks.h"

GridHooks& GridHooks::shared()
{
    static GridHooks hooks;
    return hooks;
}
