#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

// Which of the dropped items the image actions take: image files by their extension, and the image
// files anywhere inside dropped folders. A dropped file's extension is compared lower-cased, a file
// found in a folder's exactly as written ("Photo.JPG" counts when dropped, not when found).
namespace ImageCollector {

// The 11 lower-case extensions taken, in this order.
const QStringList& allowedImageFileExtensions();

// The images among the dropped items, in the order dropped; a folder adds its images in place.
QStringList imagePathsFromDroppedURLs(const QList<QUrl>& urls);
// Every regular, non-hidden image file in the folder's tree, not looking inside hidden folders; a
// folder that cannot be read yields nothing.
QStringList imagePathsInFolder(const QString& folder);

} // namespace ImageCollector
