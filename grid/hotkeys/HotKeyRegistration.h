#pragma once

#include "platform/core/SharedInstance.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class GlobalKeyGrabber;
class GlobalShortcutsPortal;

// The application's global shortcuts, each stored in user defaults under its name as a key sequence
// in Qt's portable text ("F3", "Alt+F3"; an empty text means no shortcut), the registered defaults
// standing in for a shortcut the user never set. On X11 the keys are grabbed and act when released; a
// key another program holds is reported rather than lost. In a Wayland session the desktop's global
// shortcuts portal binds them instead, with the stored keys as its preferred triggers, and the desktop
// tells when one is activated. A change to a stored shortcut (the settings' recorder) registers it
// again at once. Main thread only.
class HotKeyRegistration : public QObject, public SharedInstance<HotKeyRegistration>
{
    Q_OBJECT
public:
    struct Shortcut
    {
        // The defaults key, which also names the shortcut to the desktop.
        QString name;
        QString description;
        std::function<void()> action;
    };

    // Binds the shortcuts through the desktop's portal, or without one grabs their keys on the X server.
    explicit HotKeyRegistration(std::unique_ptr<GlobalShortcutsPortal> portal);
    ~HotKeyRegistration() override;
    // In a Wayland session the portal on the session bus, elsewhere the X server's grabs.
    static std::unique_ptr<HotKeyRegistration> makeShared();

    // Registers the shortcuts in place of those registered before.
    void registerShortcuts(const QList<Shortcut>& shortcuts);
    // The names of the shortcuts whose keys another program holds.
    QStringList shortcutsInUse() const { return m_inUse; }
    // Whether the desktop's portal binds the shortcuts, rather than this program's own key grabs.
    bool usesDesktopPortal() const { return m_portal != nullptr; }
    // The desktop said it offers no global shortcuts, and has not taken them since: the user is told
    // once, in the log and a notification, and the settings tell the user to bind a desktop shortcut to
    // "qb open" instead for as long as it holds. False while no answer has come.
    bool desktopShortcutsUnavailable() const { return m_desktopShortcutsUnavailable; }

signals:
    // The keys were registered again, or the desktop answered: shortcutsInUse() and
    // desktopShortcutsUnavailable() may have changed.
    void registrationChanged();

private:
    void registerAll();
    void grabShortcut(qsizetype index);
    void tellShortcutsUnavailable();

    std::unique_ptr<GlobalKeyGrabber> m_grabber;
    std::unique_ptr<GlobalShortcutsPortal> m_portal;
    QList<Shortcut> m_shortcuts;
    QStringList m_inUse;
    bool m_desktopShortcutsUnavailable = false;
    bool m_toldShortcutsUnavailable = false;
};
