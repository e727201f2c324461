#pragma once

#include <QString>

// Deleting what the Drop Bar made for its stacks, and nothing else. Stacks also hold files the user
// dropped from anywhere, so each deletion checks, on the real path and without following links, that
// the item is one the application made: a "QbFilePromise-<uuid>" or "QbActionOutput-<uuid>" folder
// directly inside "Promised Files" or "Action Outputs", or a regular file directly inside
// "Saved Text". Anything else is left alone. Failures are log lines.
namespace DropbarTemporaryFiles {

// Each takes the path of the folder or file to delete; true when it was deleted.
bool removeTempPromiseFileDirIfNeeded(const QString& folder);
bool removeActionOutputFileDirIfNeeded(const QString& folder);
bool removeSavedTextFileIfNeeded(const QString& path);

// Deletes every entry of "Promised Files" or "Saved Text" (links as links). A guarded folder that is
// itself a link, or not a folder, is left alone.
void emptyPromisedFilesDirectory();
void emptySavedTextDirectory();

} // namespace DropbarTemporaryFiles
