#pragma once

#include "engine/catalogue/ActionFile.h"

#include <QImage>
#include <QString>

// The sharing actions' catalogue entries and icons. Of the three sharing services only Email exists
// on the Linux desktop (the default "mailto:" handler); AirDrop and Messages have no entry.
class SharingServiceActions
{
public:
    // "Email" when the desktop has a handler for "mailto:" addresses, else nothing.
    static ActionFileList sharingServiceActionFiles();
    // A new entry with the values every sharing entry starts from.
    static ActionFilePtr sharingServiceActionFileTemplate();
    // The icon of the sharing action of that name, or a null image.
    static QImage iconForActionName(const QString& name);
    // The icon of the desktop's "mailto:" handler, or a null image.
    static QImage emailIcon();
};
