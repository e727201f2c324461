#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>

class QDBusServiceWatcher;

// The desktop's global shortcuts on Wayland, where no program may grab keys itself: the
// org.freedesktop.portal.GlobalShortcuts portal. The desktop shows the user the shortcuts asked for,
// with their preferred keys, and lets the user choose the keys; the application hears only that a
// shortcut was activated. The portal may start after the application: when it is not on the bus the
// bus is asked to start it, and the shortcuts are bound whenever its service appears, as well as at
// once when it is already there.
class GlobalShortcutsPortal : public QObject
{
    Q_OBJECT
public:
    struct Shortcut
    {
        QString id;
        QString description;
        // In the portal's notation: "F3", "ALT+F3", "CTRL+SHIFT+k".
        QString preferredTrigger;
    };

    explicit GlobalShortcutsPortal(const QDBusConnection& bus, QObject* parent = nullptr);
    ~GlobalShortcutsPortal() override;

    // Binds these shortcuts from now on, replacing those bound before.
    void bindShortcuts(const QList<Shortcut>& shortcuts);

    // The portal's notation of a key sequence's first key ("Alt+F3" → "ALT+F3"); empty for none.
    static QString triggerForKeySequence(const QString& portableText);

signals:
    void activated(const QString& id);
    // The desktop took the shortcuts: they act from now on, whatever an earlier attempt said.
    void bound();
    // The desktop has no such portal (none runs and the bus can start none, or it lacks global
    // shortcuts), or it refused the shortcuts or bound none of them: the user binds a key to "qb open" in the desktop's
    // own keyboard settings instead. Each attempt that fails says so again.
    void unavailable(const QString& reason);

private slots:
    void requestAnswered(uint response, const QVariantMap& results, const QDBusMessage& message);
    void shortcutActivated(const QDBusMessage& message);

private:
    // Asks the bus to start the portal; its appearance binds the shortcuts.
    void startPortal();
    void reportUnavailable(const QString& reason);
    void createSession();
    void bindInSession();
    // Calls a portal method whose answer comes as a Response signal on a request object.
    void request(const QString& method,
                 QList<QVariant> arguments,
                 QVariantMap options,
                 std::function<void(const QVariantMap&)> done);
    QString requestPath(const QString& token) const;

    QDBusConnection m_bus;
    QDBusServiceWatcher* m_watcher;
    QList<Shortcut> m_shortcuts;
    QMap<QString, std::function<void(const QVariantMap&)>> m_pendingRequests;
    QString m_sessionHandle;
    bool m_creatingSession = false;
    bool m_startingPortal = false;
    quint64 m_nextToken = 0;
};
