/*
 * Answers the portal's D-Bus calls by hand, as a virtual object whose single handler tells them
 * apart by member name. CreateSession makes the session handle that activate later puts into its
 * signal, so a session has to come before an activation. BindShortcuts replaces the recorded
 * shortcuts and answers with those that were bound. Both reply through respond, which returns a
 * request path and then signals the result on that path.
 */
#include "FakeGlobalShortcutsPortal.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace {

// One shortcut as the portal's answer lists those it bound: its id and what the desktop says of it.
struct BoundShortcut
{
    QString id;
    QVariantMap properties;
};

} // namespace

// The macro specialises a Qt template and has to stand at global scope, so the anonymous namespace
// is closed before it and reopened after.
Q_DECLARE_METATYPE(BoundShortcut)

namespace {

// Writes the D-Bus type (sa{sv}), a string followed by a map from strings to variants. The reader
// below has to take the members in the same order.
QDBusArgument& operator<<(QDBusArgument& argument, const BoundShortcut& shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

// Registering the type with Qt's D-Bus module needs both directions, so this reader is required
// although the code here only sends the type.
const QDBusArgument& operator>>(const QDBusArgument& argument, BoundShortcut& shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

// The sender's unique name as the portal writes it into object paths: ":1.42" → "1_42".
QString senderPart(const QDBusMessage& message)
{
    return message.service().mid(1).replace(QLatin1Char('.'), QLatin1Char('_'));
}

QVariantMap options(const QDBusMessage& message)
{
    // The options are the last argument of both calls handled here, so a call must carry at least
    // one argument.
    return qdbus_cast<QVariantMap>(message.arguments().constLast());
}

} // namespace

FakeGlobalShortcutsPortal::FakeGlobalShortcutsPortal(const QDBusConnection& bus)
    : m_bus(bus)
{
    // Both the structure and its list have to be registered before a list goes into a response, or
    // Qt could not marshal it.
    qDBusRegisterMetaType<BoundShortcut>();
    qDBusRegisterMetaType<QList<BoundShortcut>>();
    // The object is in place before the name is claimed, so a client that waits for the name can
    // call at once.
    m_registered = m_bus.registerVirtualObject(kPath, this) && m_bus.registerService(kService);
}

FakeGlobalShortcutsPortal::~FakeGlobalShortcutsPortal()
{
    m_bus.unregisterService(kService);
    m_bus.unregisterObject(kPath);
}

void FakeGlobalShortcutsPortal::activate(const QString& id)
{
    QDBusMessage signal = QDBusMessage::createSignal(kPath, kInterface, QStringLiteral("Activated"));
    // The argument types are part of the signal: qulonglong(0) goes out as a 64-bit unsigned
    // timestamp, where a plain 0 would go out as a 32-bit integer.
    signal << QVariant::fromValue(QDBusObjectPath(m_sessionHandle)) << id << qulonglong(0) << QVariantMap();
    m_bus.send(signal);
}

QString FakeGlobalShortcutsPortal::introspect(const QString&) const
{
    return QStringLiteral("<interface name=\"%1\"/>").arg(kInterface);
}

bool FakeGlobalShortcutsPortal::handleMessage(const QDBusMessage& message, const QDBusConnection&)
{
    // Returning false tells Qt that the message was not handled here.
    if (message.interface() != kInterface)
        return false;
    const QVariantMap callOptions = options(message);
    const QString token = callOptions.value(QStringLiteral("handle_token")).toString();
    if (message.member() == QLatin1String("CreateSession")) {
        // For sender ":1.42" and session token "s1" the handle is
        // "/org/freedesktop/portal/desktop/session/1_42/s1". A later CreateSession replaces it.
        m_sessionHandle = QStringLiteral("%1/session/%2/%3")
                              .arg(kPath, senderPart(message),
                                   callOptions.value(QStringLiteral("session_handle_token")).toString());
        respond(message, token,
                {{QStringLiteral("session_handle"), QVariant::fromValue(QDBusObjectPath(m_sessionHandle))}});
        return true;
    }
    if (message.member() == QLatin1String("BindShortcuts")) {
        m_bindings.clear();
        // Argument 0 is the session handle and argument 1 the array of shortcuts. Each is a
        // structure of an id and a property map, which has to be opened and closed around the
        // reads.
        const QDBusArgument shortcuts = message.arguments().value(1).value<QDBusArgument>();
        shortcuts.beginArray();
        while (!shortcuts.atEnd()) {
            QString id;
            QVariantMap properties;
            shortcuts.beginStructure();
            shortcuts >> id >> properties;
            shortcuts.endStructure();
            m_bindings.append({id, properties.value(QStringLiteral("description")).toString(),
                               properties.value(QStringLiteral("preferred_trigger")).toString()});
        }
        shortcuts.endArray();
        ++m_bindCount;
        // The answer lists the shortcuts the user let the desktop bind, each with its keys in words.
        QList<BoundShortcut> taken;
        // After bindNone the shortcuts asked for are still recorded, but the response carries an
        // empty list.
        for (const Binding& binding : std::as_const(m_bindings)) {
            if (!m_bindsNone)
                taken.append({binding.id,
                              {{QStringLiteral("description"), binding.description},
                               {QStringLiteral("trigger_description"), binding.preferredTrigger}}});
        }
        respond(message, token, {{QStringLiteral("shortcuts"), QVariant::fromValue(taken)}});
        // Emitted after both the reply and the response were sent, so a test woken by it doesn't
        // act on a half-answered call.
        emit bound();
        return true;
    }
    // Other methods of this interface get an error reply here, and true keeps Qt from answering a
    // second time.
    m_bus.send(message.createErrorReply(QDBusError::UnknownMethod, message.member()));
    return true;
}

void FakeGlobalShortcutsPortal::respond(const QDBusMessage& call, const QString& token, const QVariantMap& results)
{
    const QString request = QStringLiteral("%1/request/%2/%3").arg(kPath, senderPart(call), token);
    // The reply goes first and names the request object on which the Response follows. With sender
    // ":1.42" and token "t" the path ends in "/request/1_42/t", so a caller can work it out and
    // subscribe before it calls.
    m_bus.send(call.createReply(QVariant::fromValue(QDBusObjectPath(request))));
    QDBusMessage response = QDBusMessage::createSignal(request, QStringLiteral("org.freedesktop.portal.Request"),
                                                       QStringLiteral("Response"));
    // Code 0 is the portal's success; declining is not signalled through this code.
    response << uint(0) << results;
    m_bus.send(response);
}
