#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QList>
#include <QString>

// The desktop's global shortcuts portal (org.freedesktop.portal.GlobalShortcuts) on a test's bus: it
// makes a session for whoever asks, records the shortcuts bound in it, and sends Activated for a
// shortcut when the test says the user pressed its keys.
class FakeGlobalShortcutsPortal : public QDBusVirtualObject
{
    Q_OBJECT
public:
    struct Binding
    {
        QString id;
        QString description;
        QString preferredTrigger;

        bool operator==(const Binding&) const = default;
    };

    explicit FakeGlobalShortcutsPortal(const QDBusConnection& bus);
    ~FakeGlobalShortcutsPortal() override;

    bool isRegistered() const { return m_registered; }
    // The shortcuts of the last BindShortcuts call, and how many calls there were.
    const QList<Binding>& bindings() const { return m_bindings; }
    int bindCount() const { return m_bindCount; }
    // Answers BindShortcuts from now on with none bound, as when the user declines them in the
    // desktop's dialog.
    void bindNone() { m_bindsNone = true; }
    // Sends Activated for the shortcut in the last session made.
    void activate(const QString& id);

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

signals:
    // A BindShortcuts call has been answered.
    void bound();

private:
    // Answers a call with a request object and then its Response signal, as the portal does.
    void respond(const QDBusMessage& call, const QString& token, const QVariantMap& results);

    QDBusConnection m_bus;
    bool m_registered = false;
    QString m_sessionHandle;
    QList<Binding> m_bindings;
    int m_bindCount = 0;
    bool m_bindsNone = false;
};
