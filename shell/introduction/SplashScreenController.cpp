/*
 * Owns the introduction's window and connects it to the desktop's colour scheme, the mailing list
 * and the browser. showSplashScreen() creates the window once and reloads its slides every time,
 * and the window's signals lead back to joinMailingList() and twitterFollow().
 */
#include "SplashScreenController.h"

#include "engine/desktop/DesktopOpener.h"
#include "grid/controller/GridAppearance.h"
#include "platform/core/Logging.h"
#include "platform/os/PortalSettings.h"
#include "platform/widgets/WindowHelpers.h"
#include "shell/introduction/IntroductionThankYouSlide.h"
#include "shell/introduction/MailingListSignUp.h"
#include "shell/introduction/SplashScreenWindow.h"

#include <QPointer>

SplashScreenController::SplashScreenController()
{
    // The portal's first answer may come after the introduction opened at launch.
    connect(&PortalSettings::shared(), &PortalSettings::colorSchemeChanged, this, [this] {
        if (m_window)
            m_window->setDark(GridAppearance::isDarkModeIgnoringDefault(true));
    });
}

// Defined here, where SplashScreenWindow is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
SplashScreenController::~SplashScreenController() = default;

void SplashScreenController::showSplashScreen()
{
    // The signals are connected only along with the new window; connecting on every showing would
    // send one sign-up several times.
    if (!m_window) {
        m_window = std::make_unique<SplashScreenWindow>();
        connect(m_window.get(), &SplashScreenWindow::joinRequested, this, &SplashScreenController::joinMailingList);
        connect(m_window.get(), &SplashScreenWindow::followRequested, this, &SplashScreenController::twitterFollow);
    }
    // Comes before loadSlides(), which picks its pictures by the appearance stored here.
    m_window->setDark(GridAppearance::isDarkModeIgnoringDefault(true));
    m_window->loadSlides();
    WindowHelpers::showCentred(m_window.get());
    qCInfo(lcShell) << "Showing the introduction";
}

void SplashScreenController::joinMailingList(const QString& email)
{
    // An answer that comes after the slides were made again belongs to slides that are gone.
    QPointer<IntroductionThankYouSlide> slide = m_window->thankYouSlide();
    // The slide is also the request's context, and the lambda checks the pointer again before
    // touching it.
    MailingListSignUp::join(email, slide, [slide](const MailingListSignUp::Outcome& outcome) {
        if (!slide)
            return;
        if (outcome.accepted)
            slide->showAccepted();
        else
            slide->showError(outcome.errorText);
    });
}

void SplashScreenController::twitterFollow()
{
    closeSplash();
    DesktopOpener::openAddress(kXAccountAddress);
}

void SplashScreenController::closeSplash()
{
    // Does nothing before the first showing. The window object stays owned here, ready to be shown
    // again.
    if (m_window)
        m_window->close();
}
