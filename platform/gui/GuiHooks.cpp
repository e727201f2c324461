/*
 * Holds the process's one set of hooks, created on first use.
 */
#include "GuiHooks.h"

GuiHooks& GuiHooks::shared()
{
    static GuiHooks hooks;
    return hooks;
}
