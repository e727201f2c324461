#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QThread>

#include <atomic>

// The desktop's settings portal (org.freedesktop.portal.Settings) on a test's bus, holding one colour
// scheme. An older portal knows only Read, which wraps the value in a second variant. It answers from
// a thread of its own, as a portal process would while the application waits for it, after the delay
// a slow portal takes, or holds its answers until the test lets them go, and counts the calls it
// answers.
class FakeSettingsPortal : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    FakeSettingsPortal(const QDBusConnection& bus, bool hasReadOne, int answerDelayMs = 0);
    ~FakeSettingsPortal() override;

    bool isRegistered() const { return m_registered; }
    // The ReadOne and Read calls made so far, answered or not.
    int calls() const { return m_calls.load(); }
    // Sets the scheme and sends SettingChanged for it.
    void announce(uint scheme);
    // Keeps every call from now on unanswered, as a portal that is still starting with the session.
    void holdAnswers();
    // Answers the calls held so far with the scheme as it is now, and holds no more.
    void answerHeldCalls();

    std::atomic<uint> colorScheme = 0;

public slots:
    QDBusVariant ReadOne(const QString& nameSpace, const QString& key);
    QDBusVariant Read(const QString& nameSpace, const QString& key);

private:
    QDBusVariant value(const QString& nameSpace, const QString& key);
    // Whether the call being handled was kept to be answered later.
    bool held(bool wrappedTwice);
    QDBusMessage reply(const QDBusMessage& call, bool wrappedTwice) const;

    struct HeldCall
    {
        QDBusMessage call;
        bool wrappedTwice;
    };

    QThread m_thread;
    QDBusConnection m_bus;
    bool m_hasReadOne;
    int m_answerDelayMs;
    bool m_registered = false;
    std::atomic<int> m_calls = 0;
    QMutex m_heldCallsLock;
    bool m_holding = false;
    QList<HeldCall> m_heldCalls;
};
