#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// Moving files out of a temporary place another program controls (received file promises, files
// unpacked for a drag) into a new "QbFilePromise-<uuid>" folder of "Promised Files", and writing
// pasted images there, where they stay while their stack does.
namespace DropbarPromisedFiles {

// Copies every path into one new folder under its own name, and only when every copy succeeded
// removes the originals; the new files' URLs in order. After a failure the originals are untouched,
// the partial copies are gone, and the answer is nothing.
std::optional<QList<QUrl>> moveTempPromisedFilesToContainer(const QStringList& paths);

// Writes the image as "Image.png" in a new folder; its path, or empty after a log line.
QString saveImageInNewContainer(const QImage& image);

} // namespace DropbarPromisedFiles
