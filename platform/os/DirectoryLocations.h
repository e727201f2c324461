#pragma once

#include <QString>

// Every folder and fixed path the application reads or writes, named in one place. Folders are
// created where the caller asks for them; failures are log lines and an empty path.
namespace DirectoryLocations {

// $XDG_DATA_HOME/Quillbin (the support folder), created with its parents; empty after a log line.
QString applicationSupportDirectory();
// Creates support folder + component with its parents; empty and *error set when it cannot.
QString findOrCreateApplicationSupportSubdirectory(const QString& component, QString* error = nullptr);

QString userActionsDirectory(); // created on every call, returned even when that failed
// The next two are created on every call and returned even when that failed; *error then says why,
// so the caller can log it in its own words.
QString iconsDirectory(QString* error = nullptr); // support folder/Icons
QString tasksDirectory(QString* error = nullptr); // support folder/Tasks, private to the user (0700)
QString userSoundsDirectory(); // support folder/Sounds, never created
QString gridDatabasePath(); // support folder/Actions.qbdb

QString filePromiseDirectory(); // only the support folder is created
QString actionOutputDirectory();
QString savedTextDirectory();
void createFilePromiseDirectory();
void createSavedTextDirectory();
QString uniquePromisedFilesSubDirectory(); // a new "QbFilePromise-<UUID>" folder (0700), or empty
QString uniqueActionOutputFilesSubDirectory(); // a new "QbActionOutput-<UUID>" folder (0700), or empty
// The temporary folder: $TMPDIR, else /tmp. Not created.
QString temporaryDirectory();
// A new private (0700) folder in the temporary folder that never existed before, or empty. The
// caller owns it and deletes it when done.
QString uniqueTemporaryDirectory();

// Read-only folders of the installation.
QString internalActionsDirectory(); // share/quillbin/Actions
QString internalScriptsDirectory(); // share/quillbin/Resources/Scripts

// Where a panel that asks for a folder starts: the user's desktop folder when it exists, else the
// home folder, so the panel never opens on a folder it cannot show.
QString desktopOrHomeDirectory();

// Folders of other programs, named without touching the disk.
QString shareExtensionSupportDirectory(); // $XDG_DATA_HOME/QuillbinShare
QString previousVersionSupportDirectory(); // $XDG_DATA_HOME/Quillbin 3
QString previousVersionPreferencesPath(); // $XDG_CONFIG_HOME/Quillbin 3/com.velmora.Quillbin3.plist
// The Library folder of the sandboxed store edition: $QUILLBIN_STORE_EDITION_LIBRARY, else
// ~/.var/app/com.velmora.Quillbin4/Library.
QString masLibraryDir();
QString masApplicationSupportDir(); // masLibraryDir()/Application Support/Quillbin

} // namespace DirectoryLocations

namespace UUIDGenerator {
// A new random UUID, 36 upper-case characters.
QString uuid();
} // namespace UUIDGenerator
