#pragma once

#include <QObject>
#include <QPointer>
#include <QScreen>
#include <QTimer>

// Tells, with "QBMouseChangedScreen" ({"screen": the QScreen*}), each time the pointer has moved onto
// another screen, so that what stands by the panel follows the pointer. It polls twice a second, and
// only while there are two screens or more. Main thread only.
class DetectMouseChangedScreen : public QObject
{
    Q_OBJECT
public:
    static inline const QString kScreenKey = QStringLiteral("screen");

    explicit DetectMouseChangedScreen(QObject* parent = nullptr);

    // Starts, restarts or stops the polling by the number of screens; a restart forgets the last
    // screen, so its first poll announces the pointer's screen once.
    void setupDetectMouseChangedScreenTimer();
    void checkForMouseScreenChange();

    bool isPolling() const { return m_detectMouseChangedScreenTimer.isActive(); }

private:
    QPointer<QScreen> m_lastScreen;
    QTimer m_detectMouseChangedScreenTimer;
};
