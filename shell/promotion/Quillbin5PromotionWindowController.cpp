/*
 * Ties the promotion window to launch: a due promotion parks launch's completion here and opens
 * the window, and the window's closing signal brings the answer back. The launch path and the
 * on-demand path share presentWindow, which connects a fresh view's discover and dismiss signals
 * to this controller. Both lead to m_window->close(), discover once a browser has the page, so
 * content is dropped and the completion answered in one place, handleWindowClosing.
 * m_openedUpgradePage carries the reason for the close to that handler.
 */
#include "Quillbin5PromotionWindowController.h"

#include "engine/desktop/DesktopOpener.h"
#include "grid/controller/GridAppearance.h"
#include "platform/core/Logging.h"
#include "platform/os/PortalSettings.h"
#include "platform/os/UserDefaults.h"
#include "platform/widgets/WindowHelpers.h"
#include "shell/promotion/PromotionSchedule.h"
#include "shell/promotion/Quillbin5PromotionView.h"
#include "shell/promotion/Quillbin5PromotionWindow.h"

#include <QApplication>
#include <QPointer>

Quillbin5PromotionWindowController::Quillbin5PromotionWindowController()
    : m_window(std::make_unique<Quillbin5PromotionWindow>())
{
    connect(m_window.get(), &Quillbin5PromotionWindow::closing, this,
            &Quillbin5PromotionWindowController::handleWindowClosing);
    // The portal's first answer may come after the window opened at launch.
    connect(&PortalSettings::shared(), &PortalSettings::colorSchemeChanged, this, [this] {
        if (Quillbin5PromotionView* open = view())
            open->setDark(GridAppearance::isDarkModeIgnoringDefault(true));
    });
}

Quillbin5PromotionWindowController::~Quillbin5PromotionWindowController() = default;

void Quillbin5PromotionWindowController::showOnLaunchWithCompletion(Completion completion)
{
    if (!PromotionSchedule::isDueOnLaunch(UserDefaults::standardUserDefaults())) {
        completion(true);
        return;
    }
    m_launchCompletion = std::move(completion);
    presentWindow();
}

void Quillbin5PromotionWindowController::showPromotion()
{
    presentWindow();
}

Quillbin5PromotionView* Quillbin5PromotionWindowController::view() const
{
    return qobject_cast<Quillbin5PromotionView*>(m_window->content());
}

void Quillbin5PromotionWindowController::presentWindow()
{
    // An open window keeps its view and flag and is just raised. Rebuilding the view here would
    // discard the one the user is looking at.
    if (!m_window->isVisible()) {
        m_openedUpgradePage = false;
        auto* view = new Quillbin5PromotionView(GridAppearance::isDarkModeIgnoringDefault(true));
        connect(view, &Quillbin5PromotionView::discover, this, &Quillbin5PromotionWindowController::openUpgradePage);
        connect(view, &Quillbin5PromotionView::dismiss, this, &Quillbin5PromotionWindowController::dismissPromotion);
        m_window->setContent(view);
        m_window->adjustSize();
        WindowHelpers::centreOnScreen(m_window.get());
    }
    WindowHelpers::bringToFront(m_window.get());
    UserDefaults::standardUserDefaults().setValue(PromotionSchedule::kHasShownKey, true);
}

void Quillbin5PromotionWindowController::openUpgradePage()
{
    const QString address = UserDefaults::standardUserDefaults().stringForKey(kUpgradePageAddressKey);
    // The window stays until a browser has the page: without one, the user hears a beep, reads why
    // in an alert, and can still choose "Not Now".
    DesktopOpener::openAddress(address, [alive = QPointer<Quillbin5PromotionWindowController>(this)](bool opened) {
        if (!alive)
            return;
        if (!opened) {
            QApplication::beep();
            return;
        }
        // The user may have closed the window while the browser was starting; launch has then had
        // its answer, and a second close would run the closing handler again.
        if (!alive->m_window->isVisible())
            return;
        // Set before close(), which emits closing synchronously: handleWindowClosing reads the
        // flag during that call.
        alive->m_openedUpgradePage = true;
        alive->m_window->close();
    });
}

void Quillbin5PromotionWindowController::dismissPromotion()
{
    m_window->close();
}

void Quillbin5PromotionWindowController::handleWindowClosing()
{
    m_window->setContent(nullptr);
    // Emptying the member first means a later close finds no completion and cannot answer launch
    // twice.
    Completion completion = std::exchange(m_launchCompletion, nullptr);
    // Copied because the queued call runs later, when a new showing may already have reset the
    // member.
    const bool openedUpgradePage = m_openedUpgradePage;
    qCInfo(lcShell).noquote() << (openedUpgradePage ? "The promotion closed after opening the upgrade page"
                                                    : "The promotion closed");
    // Queued so that launch continues after the close event has unwound. With this as context, the
    // call is dropped if the controller is destroyed first.
    if (completion)
        QMetaObject::invokeMethod(
            this, [completion, openedUpgradePage] { completion(!openedUpgradePage); }, Qt::QueuedConnection);
}
