/*
 * Takes over the support folder and settings of an earlier installation. Both migrations check
 * that their source is there, then pass it to adoptSupportFolder with the matching settings file
 * and failure text. The folder is replaced first and the settings are copied only once that has
 * worked, so a failed adoption leaves the settings alone. The result speaks for the folder only:
 * trouble with the settings file is logged and still gives true.
 */
#include "EarlierInstallationMigration.h"

#include "platform/core/Logging.h"
#include "platform/os/DirectoryLocations.h"
#include "platform/os/PropertyList.h"
#include "platform/os/UserDefaults.h"

#include <QFileInfo>

bool EarlierInstallationMigration::migrateFromQuillbin3()
{
    const QString source = DirectoryLocations::previousVersionSupportDirectory();
    if (!QFileInfo(source).isDir())
        return false;
    qCInfo(lcShell) << "Migrating actions and settings from Quillbin 3";
    return adoptSupportFolder(source, DirectoryLocations::previousVersionPreferencesPath(),
                              "migrateFromQuillbin3: Error copying Application Support directory from %1 to %2: %3");
}

bool EarlierInstallationMigration::copyMasSupportFolder()
{
    const QString source = DirectoryLocations::masApplicationSupportDir();
    // Tests the database file rather than the folder, so a store folder without a grid database is
    // not adopted.
    if (!QFileInfo(source + QStringLiteral("/Actions.qbdb")).isFile())
        return false;
    qCInfo(lcShell) << "Migrating actions and settings from Mac App Store version";
    return adoptSupportFolder(
        source, DirectoryLocations::masLibraryDir() + QStringLiteral("/Preferences/com.velmora.Quillbin4.plist"),
        "copyMasSupportFolder: Error copying Application Support directory from %1 to %2: %3");
}

bool EarlierInstallationMigration::adoptSupportFolder(const QString& source,
                                                      const QString& preferencesPath,
                                                      const char* failureText)
{
    const QString target = DirectoryLocations::applicationSupportDirectory();
    // Preset for an empty target, where adopt() is not called; a failing adopt() puts its own text
    // here.
    QString error = QStringLiteral("the support folder cannot be created");
    if (target.isEmpty() || !m_adoption.adopt(source, target, &error)) {
        // The three-argument arg() fills all places in one pass, so a "%1" inside a path is not
        // taken for a placeholder.
        qCWarning(lcShell).noquote() << QString::fromLatin1(failureText).arg(source, target, error);
        return false;
    }
    copyUserDefaultsFromPath(preferencesPath);
    return true;
}

void EarlierInstallationMigration::copyUserDefaultsFromPath(const QString& path)
{
    if (!QFileInfo::exists(path))
        return;
    QString error;
    const std::optional<QVariant> values = PropertyList::fromFile(path, &error);
    if (!values || values->typeId() != QMetaType::QVariantMap) {
        qCWarning(lcShell).noquote() << QStringLiteral("Error reading file at %1\n%2")
                                            .arg(path, error.isEmpty() ? QStringLiteral("no dictionary") : error);
        return;
    }
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    const QVariantMap map = values->toMap();
    // Keys that the file does not hold keep their present values.
    for (auto entry = map.cbegin(); entry != map.cend(); ++entry)
        defaults.setValue(entry.key(), entry.value());
}
