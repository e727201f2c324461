/*
 * Answers settings calls over D-Bus on a thread of its own. ReadOne and Read count the call, sleep
 * for the delay, then either park the message through held() or answer at once from value().
 * Parked messages are answered by answerHeldCalls() on its caller's thread, where reply() builds
 * the whole message because no call is being handled there. The scheme and the call count are
 * atomic, and one mutex guards the holding flag together with the list of parked calls.
 */
#include "FakeSettingsPortal.h"

#include <QMutexLocker>

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearanceNamespace = QStringLiteral("org.freedesktop.appearance");
const QString kColorSchemeKey = QStringLiteral("color-scheme");

} // namespace

FakeSettingsPortal::FakeSettingsPortal(const QDBusConnection& bus, bool hasReadOne, int answerDelayMs)
    : m_bus(bus)
    , m_hasReadOne(hasReadOne)
    , m_answerDelayMs(answerDelayMs)
{
    // Qt delivers the calls in the thread the object lives in, so the move comes before the
    // registration.
    moveToThread(&m_thread);
    m_thread.start();
    m_registered
        = m_bus.registerObject(kPath, this, QDBusConnection::ExportAllSlots) && m_bus.registerService(kService);
}

FakeSettingsPortal::~FakeSettingsPortal()
{
    m_bus.unregisterService(kService);
    m_bus.unregisterObject(kPath);
    m_thread.quit();
    m_thread.wait();
}

void FakeSettingsPortal::announce(uint scheme)
{
    // Stored before the signal goes out, so a client that reads again on SettingChanged finds the
    // new scheme.
    colorScheme = scheme;
    QDBusMessage signal = QDBusMessage::createSignal(kPath, kInterface, QStringLiteral("SettingChanged"));
    signal << kAppearanceNamespace << kColorSchemeKey << QVariant::fromValue(QDBusVariant(scheme));
    m_bus.send(signal);
}

void FakeSettingsPortal::holdAnswers()
{
    const QMutexLocker locker(&m_heldCallsLock);
    m_holding = true;
}

void FakeSettingsPortal::answerHeldCalls()
{
    // Held while the flag drops and the list empties: a call arriving meanwhile is either in this
    // batch or sees the flag down and is answered directly.
    const QMutexLocker locker(&m_heldCallsLock);
    m_holding = false;
    for (const HeldCall& held : std::exchange(m_heldCalls, {}))
        m_bus.send(reply(held.call, held.wrappedTwice));
}

QDBusVariant FakeSettingsPortal::ReadOne(const QString& nameSpace, const QString& key)
{
    ++m_calls;
    QThread::msleep(m_answerDelayMs);
    // Comes before held(), so the error for the missing method goes out at once even while answers
    // are held.
    if (!m_hasReadOne) {
        sendErrorReply(QDBusError::UnknownMethod, QStringLiteral("No such method"));
        return {};
    }
    if (held(false))
        return {};
    return value(nameSpace, key);
}

QDBusVariant FakeSettingsPortal::Read(const QString& nameSpace, const QString& key)
{
    ++m_calls;
    QThread::msleep(m_answerDelayMs);
    if (held(true))
        return {};
    // Scheme 1 leaves here as a variant holding a variant holding 1; ReadOne sends one layer less.
    return QDBusVariant(QVariant::fromValue(value(nameSpace, key)));
}

bool FakeSettingsPortal::held(bool wrappedTwice)
{
    const QMutexLocker locker(&m_heldCallsLock);
    if (!m_holding)
        return false;
    // Without this, Qt would send the empty value the slot returns as the answer.
    setDelayedReply(true);
    m_heldCalls.append({message(), wrappedTwice});
    return true;
}

QDBusMessage FakeSettingsPortal::reply(const QDBusMessage& call, bool wrappedTwice) const
{
    const QStringList arguments {call.arguments().value(0).toString(), call.arguments().value(1).toString()};
    if (arguments != QStringList {kAppearanceNamespace, kColorSchemeKey})
        return call.createErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                                     QStringLiteral("Requested setting not found"));
    const QDBusVariant scheme(colorScheme.load());
    return call.createReply(wrappedTwice ? QVariant::fromValue(QDBusVariant(QVariant::fromValue(scheme)))
                                         : QVariant::fromValue(scheme));
}

QDBusVariant FakeSettingsPortal::value(const QString& nameSpace, const QString& key)
{
    if (nameSpace != kAppearanceNamespace || key != kColorSchemeKey) {
        sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                       QStringLiteral("Requested setting not found"));
        return {};
    }
    return QDBusVariant(colorScheme.load());
}
