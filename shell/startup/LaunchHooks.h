#pragma once

#include <functional>

// The parts of the start-up that belong to subsystems built above the start-up itself: each fills
// its hook before the application finishes launching. Until a hook is set, launch goes on as if that
// part had nothing to do.
class LaunchHooks
{
public:
    // Answers whether launch may go on to the introduction: false only when the user left for the
    // upgrade page from the promotion window.
    using PromotionCompletion = std::function<void(bool continueLaunch)>;

    static LaunchHooks& shared();

    // Registers the global shortcuts that toggle the grid and pop out the Drop Bar.
    std::function<void()> registerHotKeys;
    // Shows the upgrade promotion when it is due; calls the completion at once when it is not, else
    // once its window has closed.
    std::function<void(PromotionCompletion completion)> showPromotionOnLaunch;
    // Shows the first-run introduction.
    std::function<void()> showSplashScreen;

    void callRegisterHotKeys() const;
    void callShowPromotionOnLaunch(PromotionCompletion completion) const;
    void callShowSplashScreen() const;
};
