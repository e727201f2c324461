/*
 * Binds a stored list of shortcuts through a portal session and passes on their activations.
 * bindShortcuts() uses the open session, creates one, or has the bus start the portal, depending
 * on what exists at that moment. CreateSession and BindShortcuts both go through request(), which
 * files a continuation under the request's object path until requestAnswered() picks it up. The
 * first continuation stores the session handle and binds; the second emits bound() or
 * unavailable(). When the portal's service appears, the session state is dropped and the stored
 * list is bound afresh.
 */
#include "GlobalShortcutsPortal.h"

#include "platform/core/Logging.h"
#include "platform/os/DesktopPortal.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QKeySequence>

namespace {

const QString kShortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString kHandleTokenKey = QStringLiteral("handle_token");
// StartServiceByName's answer when the name had an owner already.
constexpr uint kAlreadyRunning = 2;
// As long as the bus itself gives a program it starts, by default.
constexpr int kStartTimeoutMilliseconds = 25000;

// One shortcut as it travels over D-Bus: a structure of an id and a property map. The two stream
// operators below must handle the fields in this same order, or the signature no longer matches
// the portal's.
struct PortalShortcut
{
    QString id;
    QVariantMap properties;
};

} // namespace

// Stands outside the unnamed namespace because the macro specialises a Qt template, which has to
// happen at global scope.
Q_DECLARE_METATYPE(PortalShortcut)

namespace {

QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

// The portal answers with the session's path as an object path, older versions as a string.
QString handleText(const QVariant& value)
{
    return value.canConvert<QDBusObjectPath>() ? value.value<QDBusObjectPath>().path() : value.toString();
}

} // namespace

GlobalShortcutsPortal::GlobalShortcutsPortal(const QDBusConnection& bus, QObject* parent)
    : QObject(parent)
    , m_bus(bus)
    , m_watcher(new QDBusServiceWatcher(DesktopPortal::kService, bus, QDBusServiceWatcher::WatchForRegistration, this))
{
    // Both types must be registered before the first call is marshalled. The list needs its own
    // registration, since it is the list that is sent as an argument and read back from the
    // results.
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
    connect(m_watcher, &QDBusServiceWatcher::serviceRegistered, this, [this] {
        // A portal that restarted knows nothing of the session the old one made.
        m_sessionHandle.clear();
        // A CreateSession sent to the old portal may never be answered; left set, the flag would
        // make createSession() return without doing anything.
        m_creatingSession = false;
        if (!m_shortcuts.isEmpty())
            createSession();
    });
    // The message whole: its arguments carry a timestamp and options that nothing here needs.
    m_bus.connect(DesktopPortal::kService, DesktopPortal::kPath, kShortcutsInterface, QStringLiteral("Activated"), this,
                  SLOT(shortcutActivated(QDBusMessage)));
}

GlobalShortcutsPortal::~GlobalShortcutsPortal()
{
    if (!m_sessionHandle.isEmpty()) {
        // Sent without waiting for a reply, so destruction does not hang on a slow portal.
        m_bus.call(QDBusMessage::createMethodCall(DesktopPortal::kService, m_sessionHandle,
                                                  QStringLiteral("org.freedesktop.portal.Session"),
                                                  QStringLiteral("Close")),
                   QDBus::NoBlock);
    }
}

void GlobalShortcutsPortal::bindShortcuts(const QList<Shortcut>& shortcuts)
{
    // Kept beyond this call, because binding may happen much later. A list given while a session
    // is still being created replaces the earlier one, and bindInSession() then reads the newer.
    m_shortcuts = shortcuts;
    if (!m_sessionHandle.isEmpty())
        bindInSession();
    else if (m_bus.interface() && m_bus.interface()->isServiceRegistered(DesktopPortal::kService))
        createSession();
    else
        startPortal();
}

void GlobalShortcutsPortal::startPortal()
{
    // One start at a time is enough: whatever follows from it reads m_shortcuts, which already
    // holds the latest list.
    if (m_startingPortal)
        return;
    if (!m_bus.isConnected()) {
        reportUnavailable(QStringLiteral("there is no session bus"));
        return;
    }
    // The desktop's portal is started by the bus on demand, often only when a program first asks.
    m_startingPortal = true;
    QDBusMessage start = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("StartServiceByName"));
    // The method takes a name and an unsigned flags word, which is unused and zero; a plain 0
    // would be sent as a signed integer and not match.
    start << DesktopPortal::kService << 0u;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(start, kStartTimeoutMilliseconds), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        // Cleared on failure as well, so that a later bindShortcuts() can ask the bus again.
        m_startingPortal = false;
        const QDBusPendingReply<uint> reply = *finished;
        if (reply.isError()) {
            reportUnavailable(reply.error().message());
            return;
        }
        // A portal the bus started announces itself, and is bound then; one that was running already
        // (it came between the question and the start) announces nothing more.
        if (reply.value() == kAlreadyRunning && m_sessionHandle.isEmpty() && !m_shortcuts.isEmpty())
            createSession();
    });
}

void GlobalShortcutsPortal::reportUnavailable(const QString& reason)
{
    qCInfo(lcPlatform).noquote() << QStringLiteral("The desktop offers no global shortcuts (%1)").arg(reason);
    emit unavailable(reason);
}

// Modifiers are written in a fixed order before the key: "Ctrl+Shift+K" becomes "CTRL+SHIFT+k" and
// "Meta+F3" becomes "LOGO+F3". Further keys of a multi-key sequence are dropped.
QString GlobalShortcutsPortal::triggerForKeySequence(const QString& portableText)
{
    const QKeySequence sequence(portableText, QKeySequence::PortableText);
    if (sequence.isEmpty())
        return {};
    const QKeyCombination key = sequence[0];
    QStringList parts;
    const Qt::KeyboardModifiers modifiers = key.keyboardModifiers();
    if (modifiers.testFlag(Qt::ControlModifier))
        parts.append(QStringLiteral("CTRL"));
    if (modifiers.testFlag(Qt::AltModifier))
        parts.append(QStringLiteral("ALT"));
    if (modifiers.testFlag(Qt::ShiftModifier))
        parts.append(QStringLiteral("SHIFT"));
    if (modifiers.testFlag(Qt::MetaModifier))
        parts.append(QStringLiteral("LOGO"));
    // The portal names keys by their X keysym names, in which letters are lower case.
    const QString name = QKeySequence(key.key()).toString(QKeySequence::PortableText);
    // Only one-character names are lowered: "K" turns into "k", while "F3" keeps its capital.
    parts.append(name.size() == 1 ? name.toLower() : name);
    return parts.join(QLatin1Char('+'));
}

void GlobalShortcutsPortal::createSession()
{
    // The answer already awaited will bind the current m_shortcuts, so a second session is not
    // needed.
    if (m_creatingSession)
        return;
    m_creatingSession = true;
    const QVariantMap options {{QStringLiteral("session_handle_token"), QStringLiteral("quillbin")}};
    request(QStringLiteral("CreateSession"), {}, options, [this](const QVariantMap& results) {
        m_creatingSession = false;
        m_sessionHandle = handleText(results.value(QStringLiteral("session_handle")));
        if (!m_sessionHandle.isEmpty())
            bindInSession();
    });
}

void GlobalShortcutsPortal::bindInSession()
{
    QList<PortalShortcut> shortcuts;
    for (const Shortcut& shortcut : std::as_const(m_shortcuts)) {
        QVariantMap properties {{QStringLiteral("description"), shortcut.description}};
        // Without a preference the property is left out altogether, rather than sent empty.
        if (!shortcut.preferredTrigger.isEmpty())
            properties.insert(QStringLiteral("preferred_trigger"), shortcut.preferredTrigger);
        shortcuts.append({shortcut.id, properties});
    }
    // The arguments are the session, the shortcuts and the parent window's identifier, empty for
    // none; request() appends the options.
    request(QStringLiteral("BindShortcuts"),
            {QVariant::fromValue(QDBusObjectPath(m_sessionHandle)), QVariant::fromValue(shortcuts), QString()}, {},
            [this](const QVariantMap& results) {
                // The desktop may ask the user, who can decline every shortcut; a portal that does not
                // list what it bound is taken at its word.
                const auto taken = results.constFind(QStringLiteral("shortcuts"));
                // Only an empty list counts as a refusal: if one of three shortcuts is listed,
                // bound() is still emitted.
                if (taken != results.cend() && qdbus_cast<QList<PortalShortcut>>(*taken).isEmpty()) {
                    reportUnavailable(QStringLiteral("none of the shortcuts was bound in the desktop's settings"));
                    return;
                }
                emit bound();
            });
}

// Two answers belong to one call. The method's direct reply matters here only when it is an error;
// the results come later in the Response signal, and requestAnswered() hands them to `done` if the
// response code is 0.
void GlobalShortcutsPortal::request(const QString& method,
                                    QList<QVariant> arguments,
                                    QVariantMap options,
                                    std::function<void(const QVariantMap&)> done)
{
    // The counter rises before use, giving "quillbin1", "quillbin2" and so on, so requests in
    // flight together have different paths.
    const QString token = QStringLiteral("quillbin%1").arg(++m_nextToken);
    const QString path = requestPath(token);
    // Listened for before the call, so that a quick answer is not missed.
    m_pendingRequests.insert(path, std::move(done));
    m_bus.connect(DesktopPortal::kService, path, kRequestInterface, QStringLiteral("Response"), this,
                  SLOT(requestAnswered(uint, QVariantMap, QDBusMessage)));
    // Every method takes its options last.
    options.insert(kHandleTokenKey, token);
    arguments.append(options);
    QDBusMessage call
        = QDBusMessage::createMethodCall(DesktopPortal::kService, DesktopPortal::kPath, kShortcutsInterface, method);
    call.setArguments(arguments);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, path, method](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *finished;
        if (!reply.isError())
            return;
        // A call that failed gets no Response, so its continuation is discarded here and does not
        // run.
        m_pendingRequests.remove(path);
        m_creatingSession = false;
        reportUnavailable(QStringLiteral("%1: %2").arg(method, reply.error().message()));
    });
}

// Predicts the request object's path from the portal's naming rule: the caller's unique bus name
// without its colon and with dots as underscores, then the token. Sender ":1.42" with "quillbin1"
// gives "/org/freedesktop/portal/desktop/request/1_42/quillbin1".
QString GlobalShortcutsPortal::requestPath(const QString& token) const
{
    QString sender = m_bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("%1/request/%2/%3").arg(DesktopPortal::kPath, sender, token);
}

void GlobalShortcutsPortal::requestAnswered(uint response, const QVariantMap& results, const QDBusMessage& message)
{
    // Requests share this slot, so the message's path tells them apart. take() removes the entry,
    // which lets a continuation run once at most, and yields an empty function for an unknown
    // path.
    const auto done = m_pendingRequests.take(message.path());
    m_bus.disconnect(DesktopPortal::kService, message.path(), kRequestInterface, QStringLiteral("Response"), this,
                     SLOT(requestAnswered(uint, QVariantMap, QDBusMessage)));
    if (!done)
        return;
    // Zero means success; other codes say that the user cancelled or that the request ended some
    // other way. The flag is reset so that a later attempt can create a session.
    if (response != 0) {
        m_creatingSession = false;
        reportUnavailable(QStringLiteral("the desktop refused the shortcuts (response %1)").arg(response));
        return;
    }
    done(results);
}

void GlobalShortcutsPortal::shortcutActivated(const QDBusMessage& message)
{
    const QList<QVariant> arguments = message.arguments();
    // The first argument is the session and the second the shortcut's id. The size is checked
    // before either is read, and activations of another session are ignored.
    if (arguments.size() >= 2 && handleText(arguments.at(0)) == m_sessionHandle)
        emit activated(arguments.at(1).toString());
}
