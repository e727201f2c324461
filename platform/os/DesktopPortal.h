#pragma once

#include <QString>

// Where the desktop's portals answer on the session bus, whichever interface a caller speaks.
namespace DesktopPortal {

inline const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
inline const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");

} // namespace DesktopPortal
