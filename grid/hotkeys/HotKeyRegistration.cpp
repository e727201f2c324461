/*
 * Registers the application's global shortcuts with one of two backends, fixed at construction:
 * the desktop's portal if one is passed in, else a key grabber. registerShortcuts() keeps the list
 * and registerAll() reads each shortcut's stored keys and hands them to the backend, again
 * whenever one of those stored values changes. An activation comes back as a name from the portal
 * or as a list index from the grabber, and is looked up in m_shortcuts to run its action.
 */
#include "HotKeyRegistration.h"

#include "engine/notifications/NotificationController.h"
#include "platform/core/Logging.h"
#include "platform/os/GlobalShortcutsPortal.h"
#include "platform/os/UserDefaults.h"
#include "platform/widgets/GlobalKeyGrabber.h"
#include "platform/widgets/PointerPosition.h"

#include <QDBusConnection>
#include <QKeySequence>

#include <utility>

namespace {

QString storedKeys(const QString& name)
{
    return UserDefaults::standardUserDefaults().stringForKey(name);
}

} // namespace

std::unique_ptr<HotKeyRegistration> HotKeyRegistration::makeShared()
{
    // Under Wayland the X server of XWayland sees keys only while one of its own windows has the focus.
    if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
        return std::make_unique<HotKeyRegistration>(
            std::make_unique<GlobalShortcutsPortal>(QDBusConnection::sessionBus()));
    // The null portal is what makes the constructor create a key grabber.
    return std::make_unique<HotKeyRegistration>(nullptr);
}

HotKeyRegistration::HotKeyRegistration(std::unique_ptr<GlobalShortcutsPortal> portal)
    : m_portal(std::move(portal))
{
    // Just one of m_portal and m_grabber is set from here on; registerAll() relies on that when it
    // uses the grabber without a check.
    if (m_portal) {
        connect(m_portal.get(), &GlobalShortcutsPortal::activated, this, [this](const QString& id) {
            // The portal knows a shortcut by the name registerAll() bound it under, so the id is
            // compared with names, not used as an index.
            for (const Shortcut& shortcut : std::as_const(m_shortcuts)) {
                if (shortcut.name == id)
                    shortcut.action();
            }
        });
        connect(m_portal.get(), &GlobalShortcutsPortal::unavailable, this, [this] {
            m_desktopShortcutsUnavailable = true;
            tellShortcutsUnavailable();
            emit registrationChanged();
        });
        connect(m_portal.get(), &GlobalShortcutsPortal::bound, this, [this] {
            // A bind that follows no refusal changes nothing a listener could read, so it is not
            // announced; only the end of the unavailable state is.
            if (std::exchange(m_desktopShortcutsUnavailable, false))
                emit registrationChanged();
        });
    } else {
        m_grabber = std::make_unique<GlobalKeyGrabber>();
        connect(m_grabber.get(), &GlobalKeyGrabber::released, this, [this](int id, QPoint pointer) {
            // The key's event tells where the pointer was: the action need not ask the X server.
            const PointerPosition::Snapshot atTheKey(pointer);
            // The id is the index grabShortcut() passed to the grabber. The range check keeps an
            // id that no longer fits the list from reading past its end.
            if (id >= 0 && id < m_shortcuts.size())
                m_shortcuts.at(id).action();
        });
    }
    connect(&UserDefaults::standardUserDefaults(), &UserDefaults::valueChanged, this, [this](const QString& key) {
        // Other settings change through the same signal, so only a key that names a shortcut
        // counts. One match is enough, as registerAll() covers the whole list.
        for (const Shortcut& shortcut : std::as_const(m_shortcuts)) {
            if (shortcut.name == key) {
                registerAll();
                return;
            }
        }
    });
}

HotKeyRegistration::~HotKeyRegistration() = default;

void HotKeyRegistration::tellShortcutsUnavailable()
{
    // Every later attempt fails alike: the user hears of it once, as of a missing tray.
    if (std::exchange(m_toldShortcutsUnavailable, true))
        return;
    qCInfo(lcGrid) << "Without global shortcuts from the desktop, a desktop shortcut running \"qb open\""
                      " opens the grid";
    // The desktop's notifications are reached over the bus too: without one, the log is all there is.
    if (!QDBusConnection::sessionBus().isConnected())
        return;
    NotificationController::shared().sendNotificationWithTitle(
        QStringLiteral("Quillbin's hot keys are off"),
        QStringLiteral("The desktop binds no global shortcut for Quillbin. To open the grid with a key, bind one "
                       "to \"qb open\" in the desktop's keyboard settings."),
        {}, {});
}

void HotKeyRegistration::registerShortcuts(const QList<Shortcut>& shortcuts)
{
    // Stored first, because registerAll() and the activation handlers read the list from the
    // member.
    m_shortcuts = shortcuts;
    registerAll();
}

void HotKeyRegistration::registerAll()
{
    // Rebuilt by grabShortcut() below; with the portal it stays empty, since the portal path
    // reports no conflicts by name.
    m_inUse.clear();
    if (m_portal) {
        QList<GlobalShortcutsPortal::Shortcut> bindings;
        for (const Shortcut& shortcut : std::as_const(m_shortcuts)) {
            // A shortcut without stored keys is still passed on: its trigger is only a preference,
            // and the desktop may bind a key of its own to the name.
            bindings.append({shortcut.name, shortcut.description,
                             GlobalShortcutsPortal::triggerForKeySequence(storedKeys(shortcut.name))});
        }
        m_portal->bindShortcuts(bindings);
    } else {
        // Old grabs go first: a key that was changed or cleared would otherwise stay taken, and an
        // id from an earlier list could run a different shortcut's action.
        m_grabber->ungrabAll();
        for (qsizetype index = 0; index < m_shortcuts.size(); ++index)
            grabShortcut(index);
    }
    emit registrationChanged();
}

void HotKeyRegistration::grabShortcut(qsizetype index)
{
    const Shortcut& shortcut = m_shortcuts.at(index);
    const QKeySequence keys(storedKeys(shortcut.name), QKeySequence::PortableText);
    // An empty sequence is a shortcut the user turned off, so it is left ungrabbed without a
    // warning or an entry in m_inUse.
    if (keys.isEmpty() || !m_grabber->isGrabbing())
        return;
    const QString text = keys.toString(QKeySequence::PortableText);
    // Only the first combination of a sequence is grabbed: "Ctrl+K, Ctrl+C" would act on Ctrl+K
    // alone.
    switch (m_grabber->grab(int(index), keys[0])) {
    case GlobalKeyGrabber::GrabResult::Grabbed:
        break;
    case GlobalKeyGrabber::GrabResult::InUse:
        m_inUse.append(shortcut.name);
        qCWarning(lcGrid).noquote() << QStringLiteral("The shortcut %1 for \"%2\" is in use by another program")
                                           .arg(text, shortcut.description);
        break;
    // Only logged: shortcutsInUse() does not name it, as no other program holds the key.
    case GlobalKeyGrabber::GrabResult::Unavailable:
        qCWarning(lcGrid).noquote() << QStringLiteral(
                                           "The shortcut %1 for \"%2\" cannot be registered: no key makes it")
                                           .arg(text, shortcut.description);
        break;
    }
}
