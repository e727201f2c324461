#pragma once

#include "platform/core/SharedInstance.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

// The desktop's settings as the settings portal (org.freedesktop.portal.Settings) publishes them:
// the colour scheme, whether animations are enabled, and whatever else a namespace holds. A desktop
// without a running portal has no settings to give, which is not an error: callers fall back to their
// own default. Main thread only.
//
// Nothing here waits for the portal: the grid and the tray ask for the colour scheme while they draw,
// so it is read once, when the instance is made, kept, and followed through the portal's
// SettingChanged signal. Whatever draws in the scheme redraws at colorSchemeChanged, which comes with
// the first answer however late the portal gives it.
class PortalSettings : public QObject, public SharedInstance<PortalSettings>
{
    Q_OBJECT
public:
    static inline const QString kAppearanceNamespace = QStringLiteral("org.freedesktop.appearance");
    static inline const QString kColorSchemeKey = QStringLiteral("color-scheme");

    using ReadCompletion = std::function<void(const std::optional<QVariant>& value)>;

    // The settings of the session bus's portal.
    static std::unique_ptr<PortalSettings> makeShared();

    // Starts reading the colour scheme, waiting for the portal as long as the bus lets a call run.
    explicit PortalSettings(const QDBusConnection& connection, QObject* parent = nullptr);

    // Asks the portal for a value. done gets it, or nothing when no portal runs, it does not know the
    // key or it gives no answer within half a second; done runs after read has returned, and not at
    // all when context is destroyed first.
    void read(const QString& nameSpace, const QString& key, QObject* context, ReadCompletion done) const;
    // Whether the user prefers a dark appearance ("color-scheme" 1), as last heard from the portal;
    // nothing when the portal has no preference (0), has not answered yet or gives no answer.
    std::optional<bool> prefersDarkColorScheme() const { return m_prefersDark; }
    // Whether the first reading of the colour scheme has ended, with an answer or without one.
    bool hasReadColorScheme() const { return m_hasReadColorScheme; }

signals:
    // A setting of any namespace changed while the application runs.
    void settingChanged(const QString& nameSpace, const QString& key, const QVariant& value);
    // prefersDarkColorScheme() now answers differently: the first reading came, or the desktop
    // announced a new colour scheme.
    void colorSchemeChanged();

private slots:
    void handleSettingChanged(const QDBusMessage& message);

private:
    // Calls one of the portal's reading methods, falling back from ReadOne to Read; a timeout of -1 is
    // the bus's own.
    void call(const QString& method,
              const QString& nameSpace,
              const QString& key,
              int timeoutMs,
              QObject* context,
              ReadCompletion done) const;
    void setColorScheme(const std::optional<QVariant>& scheme);

    QDBusConnection m_connection;
    std::optional<bool> m_prefersDark;
    bool m_hasReadColorScheme = false;
};
