#pragma once

#include "platform/core/SharedInstance.h"

#include <QString>

// Usage analytics of the application. Nothing leaves the machine: events are lines of the debug log,
// written only while the user has not switched analytics off.
class UsageAnalytics : public SharedInstance<UsageAnalytics>
{
public:
    // The setting that switches usage analytics off.
    static inline const QString kDisabledKey = QStringLiteral("DisableUsageAnalytics");

    // Takes the setting once, at launch.
    void start(bool analyticsDisabled);
    // One use of a feature ("Open Settings"), written to the debug log while analytics are on.
    void trackEvent(const QString& name) const;
    bool isEnabled() const { return m_enabled; }

private:
    bool m_enabled = false;
};
