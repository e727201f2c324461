#pragma once

#include <QList>
#include <QStringList>
#include <QUrl>

#include <optional>

// Moving files out of a temporary place another program controls (received file promises,
// screenshots) into a new "QbFilePromise-<uuid>" folder of "Promised Files", where they stay while
// their stack does.
namespace DropbarPromisedFiles {

// Copies every path into one new folder under its own name, and only when every copy succeeded
// removes the originals; the new files' URLs in order. After a failure the originals are untouched,
// the partial copies are gone, and the answer is nothing.
std::optional<QList<QUrl>> moveTempPromisedFilesToContainer(const QStringList& paths);

} // namespace DropbarPromisedFiles
