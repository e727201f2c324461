/*
 * A repeating timer compares the screen under the pointer with the one last announced and posts a
 * notification when they differ. Nothing here watches for screens being added or removed, so the
 * setup method has to be called again after such a change.
 */
#include "DetectMouseChangedScreen.h"

#include "engine/NotificationNames.h"
#include "platform/core/NotificationCenter.h"
#include "platform/widgets/ScreenHelpers.h"

#include <QGuiApplication>

#include <chrono>

using namespace std::chrono_literals;

DetectMouseChangedScreen::DetectMouseChangedScreen(QObject* parent)
    : QObject(parent)
{
    m_detectMouseChangedScreenTimer.setInterval(500ms);
    connect(&m_detectMouseChangedScreenTimer, &QTimer::timeout, this,
            &DetectMouseChangedScreen::checkForMouseScreenChange);
}

void DetectMouseChangedScreen::setupDetectMouseChangedScreenTimer()
{
    m_detectMouseChangedScreenTimer.stop();
    if (QGuiApplication::screens().size() < 2)
        return;
    m_lastScreen = nullptr;
    m_detectMouseChangedScreenTimer.start();
}

void DetectMouseChangedScreen::checkForMouseScreenChange()
{
    QScreen* screen = ScreenHelpers::screenMouseIsOn();
    // Finding no screen keeps the remembered one, so a pointer that comes back to it posts
    // nothing.
    if (!screen || screen == m_lastScreen)
        return;
    m_lastScreen = screen;
    NotificationCenter::defaultCenter().post(NotificationNames::kMouseChangedScreen,
                                             {{kScreenKey, QVariant::fromValue(screen)}});
}
