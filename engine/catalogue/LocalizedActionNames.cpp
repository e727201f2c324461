#include "LocalizedActionNames.h"

#include <QCoreApplication>

QString LocalizedActionNames::localizedStringForKey(const QString& name)
{
    const QByteArray key = name.toUtf8();
    // translate() hands the key back when no translation is loaded, which is the wanted fallback.
    return QCoreApplication::translate("LocalizedActionNames", key.constData());
}
