#pragma once

#include "platform/core/SharedInstance.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QVariant>

#include <optional>

// The desktop's settings as the settings portal (org.freedesktop.portal.Settings) publishes them:
// the colour scheme, whether animations are enabled, and whatever else a namespace holds. A desktop
// without a running portal has no settings to give, which is not an error: callers fall back to their
// own default. Main thread only.
class PortalSettings : public QObject, public SharedInstance<PortalSettings>
{
    Q_OBJECT
public:
    static inline const QString kAppearanceNamespace = QStringLiteral("org.freedesktop.appearance");
    static inline const QString kColorSchemeKey = QStringLiteral("color-scheme");

    // The settings of the session bus's portal.
    static std::unique_ptr<PortalSettings> makeShared();

    explicit PortalSettings(const QDBusConnection& connection, QObject* parent = nullptr);

    // The value, or nothing when no portal runs or it does not know the key.
    std::optional<QVariant> read(const QString& nameSpace, const QString& key) const;
    // Whether the user prefers a dark appearance ("color-scheme" 1); nothing when the portal has no
    // preference (0) or gives no answer.
    std::optional<bool> prefersDarkColorScheme() const;

signals:
    // A setting of any namespace changed while the application runs.
    void settingChanged(const QString& nameSpace, const QString& key, const QVariant& value);

private slots:
    void handleSettingChanged(const QDBusMessage& message);

private:
    QDBusConnection m_connection;
};
