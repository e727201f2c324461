/*
 * Reports named feature uses to the debug log; until start() has run the switch is off, so
 * trackEvent() drops whatever is sent earlier.
 */
#include "UsageAnalytics.h"

#include "platform/core/Logging.h"

void UsageAnalytics::start(bool analyticsDisabled)
{
    m_enabled = !analyticsDisabled;
    qCDebug(lcShell).noquote() << (m_enabled ? QStringLiteral("Usage analytics on (kept in the debug log)")
                                             : QStringLiteral("Usage analytics off"));
}

void UsageAnalytics::trackEvent(const QString& name) const
{
    if (m_enabled)
        qCDebug(lcShell).noquote() << QStringLiteral("Usage event: %1").arg(name);
}
