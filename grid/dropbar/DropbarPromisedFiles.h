#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// Keeping files whose folder may vanish (files another program unpacked for a drag, files written
// for one drop) in a new "QbFilePromise-<uuid>" folder of "Promised Files", and writing pasted images
// there, where they stay while their stack does.
namespace DropbarPromisedFiles {

// Copies every path into one new folder under its own name; the new files' URLs in order. The
// originals are never touched; after a failure the partial copies are gone and the answer is nothing.
std::optional<QList<QUrl>> copyTempFilesToContainer(const QStringList& paths);

// As copyTempFilesToContainer, then removes the originals: only for files the application wrote for
// a drop itself, never for files another program dropped.
std::optional<QList<QUrl>> moveTempPromisedFilesToContainer(const QStringList& paths);

// Writes the image as "Image.png" in a new folder; its path, or empty after a log line.
QString saveImageInNewContainer(const QImage& image);

} // namespace DropbarPromisedFiles
