/*
 * Builds paths from the executable's own folder unless a non-empty environment variable replaces
 * them, reading the environment afresh on each call.
 */
#include "ResourceLocations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ResourceLocations {

QString shareDirectory()
{
    const QString overridden = qEnvironmentVariable("QUILLBIN_SHARE_DIR");
    if (!overridden.isEmpty())
        return QDir::cleanPath(overridden);
    // Needs a live QCoreApplication to know the folder. cleanPath folds the ".." textually:
    // /opt/app/bin gives /opt/app/share/quillbin, whether or not that exists.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/quillbin"));
}

QString resourcesDirectory()
{
    return shareDirectory() + QStringLiteral("/Resources");
}

QString resourcePath(const QString& name)
{
    const QString path = resourcesDirectory() + QLatin1Char('/') + name;
    return QFileInfo::exists(path) ? path : QString();
}

QString moduleDirectory()
{
    const QString overridden = qEnvironmentVariable("QUILLBIN_MODULE_DIR");
    if (!overridden.isEmpty())
        return QDir::cleanPath(overridden);
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/quillbin"));
}

} // namespace ResourceLocations
