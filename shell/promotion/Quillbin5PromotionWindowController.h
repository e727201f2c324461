#pragma once

#include "platform/core/SharedInstance.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class Quillbin5PromotionView;
class Quillbin5PromotionWindow;

// The upgrade promotion's one controller, kept for the life of the application. Launch asks it through
// showOnLaunchWithCompletion; the schedule decides whether the window opens. The window is made once
// and reused; its content is built afresh at every showing from closed and ended when it closes, and
// follows the desktop's colour scheme while it is open.
//
// States: idle (closed, no completion); shown at launch (open, completion pending); shown on demand
// (open, no completion). Every close returns to idle and answers a pending completion once, on the
// next turn of the event loop: false when the user left for the upgrade page, true otherwise.
class Quillbin5PromotionWindowController : public QObject, public SharedInstance<Quillbin5PromotionWindowController>
{
    Q_OBJECT
public:
    // Where "Upgrade Now" leads; a setting so that tests can point it elsewhere.
    static inline const QString kUpgradePageAddressKey = QStringLiteral("Quillbin5UpgradePageAddress");

    using Completion = std::function<void(bool continueLaunch)>;

    Quillbin5PromotionWindowController();
    ~Quillbin5PromotionWindowController() override;

    // Opens the window when the promotion is due, keeping the completion (a previous one is dropped
    // uncalled); otherwise calls it with true before returning.
    void showOnLaunchWithCompletion(Completion completion);
    // Opens the window, or brings an open one to the front as it is.
    void showPromotion();

    // The root view's actions: "Upgrade Now" and "Not Now".
    void openUpgradePage();
    void dismissPromotion();

    Quillbin5PromotionWindow* window() const { return m_window.get(); }
    // The content of the open window; null while it is closed.
    Quillbin5PromotionView* view() const;

private:
    void presentWindow();
    void handleWindowClosing();

    std::unique_ptr<Quillbin5PromotionWindow> m_window;
    Completion m_launchCompletion;
    bool m_openedUpgradePage = false;
};
