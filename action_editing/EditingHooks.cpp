/*
 * Holds the one set of hooks that callers share, made on first use.
 */
#include "EditingHooks.h"

EditingHooks& EditingHooks::shared()
{
    static EditingHooks hooks;
    return hooks;
}
