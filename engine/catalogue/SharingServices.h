#pragma once

#include "platform/os/DesktopEntry.h"

#include <QImage>
#include <QString>

#include <optional>

// The sharing services the desktop offers, their names and icons, apart from their catalogue entries
// (SharingServiceActions) so that an entry can draw its own icon. Of the three sharing services only
// Email exists on the Linux desktop (the default "mailto:" handler); AirDrop and Messages have none.
class SharingServices
{
public:
    // The name of the Email service's action.
    static QString emailName();
    // The desktop's handler for "mailto:" addresses, if it has one.
    static std::optional<DesktopEntry> emailHandler();
    // The icon of the sharing action of that name, or a null image.
    static QImage iconForActionName(const QString& name);
    // The icon of the desktop's "mailto:" handler, or a null image.
    static QImage emailIcon();
};
