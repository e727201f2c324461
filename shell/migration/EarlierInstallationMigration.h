#pragma once

#include "shell/migration/SupportFolderAdoption.h"

#include <QString>

// On a first launch, adopts the data of an earlier installation whole: the previous major version's
// support folder and settings, or else the store edition's. The earlier installations are only read.
class EarlierInstallationMigration
{
public:
    // True when the previous major version's support folder was there and is now the application's.
    bool migrateFromQuillbin3();
    // True when the store edition's support folder held a grid database and is now the application's.
    bool copyMasSupportFolder();
    // Stores every key of the property list file in the settings, replacing the values there; a
    // missing file is skipped and one that holds no dictionary copies nothing.
    void copyUserDefaultsFromPath(const QString& path);

    SupportFolderAdoption& supportFolderAdoption() { return m_adoption; }

private:
    bool adoptSupportFolder(const QString& source, const QString& preferencesPath, const char* failureText);

    SupportFolderAdoption m_adoption;
};
