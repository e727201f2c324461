#pragma once

#include "platform/core/SharedInstance.h"

#include <QObject>
#include <QString>

#include <memory>

class SplashScreenWindow;

// The first-run introduction's one controller. Its window is made the first time it is shown and
// kept; every showing starts it afresh on the first slide, centred and in front. It follows the
// desktop's colour scheme whenever the portal tells it. Main thread only.
class SplashScreenController : public QObject, public SharedInstance<SplashScreenController>
{
    Q_OBJECT
public:
    // The maker's account page on X.
    static inline const QString kXAccountAddress = QStringLiteral("https://x.com/velmora");

    static SplashScreenController& sharedSplashScreenController() { return shared(); }

    SplashScreenController();
    ~SplashScreenController() override;

    void showSplashScreen();
    // Sends the address to the mailing list and shows the answer on the last slide.
    void joinMailingList(const QString& email);
    // Closes the introduction, then opens the maker's page on X in the browser.
    void twitterFollow();
    void closeSplash();

    // Null until the introduction is first shown.
    SplashScreenWindow* window() const { return m_window.get(); }

private:
    std::unique_ptr<SplashScreenWindow> m_window;
};
