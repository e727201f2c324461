/*
 * Runs the start-up hooks that have been set, on one shared instance, and skips the others.
 */
#include "LaunchHooks.h"

LaunchHooks& LaunchHooks::shared()
{
    static LaunchHooks hooks;
    return hooks;
}

void LaunchHooks::callRegisterHotKeys() const
{
    if (registerHotKeys)
        registerHotKeys();
}

// Without a hook the completion is still called, since launch continues from there.
void LaunchHooks::callShowPromotionOnLaunch(PromotionCompletion completion) const
{
    if (showPromotionOnLaunch)
        showPromotionOnLaunch(std::move(completion));
    else
        completion(true);
}

void LaunchHooks::callShowSplashScreen() const
{
    if (showSplashScreen)
        showSplashScreen();
}
