#pragma once

#include <QImage>
#include <QMimeType>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

// Redrawing images and making previews of files. Everything here works on QImage and may run on any
// thread, except where a function says it needs the GUI thread.
namespace ImageHelpers {

// Writes the image as a PNG file at the path (in place, not through a temporary file).
bool saveAsPNGWithName(const QImage& image, const QString& path, QString* error = nullptr);
// An image file of the application's own ("png", "svg"), read as that format at `scaledSize` (its
// own size when empty); vector pictures are drawn at that size. The format is never guessed: that
// would load every image plugin there is to ask it. Null for a missing file, silently; for a file
// that cannot be opened or read, null with the reason in `error`.
QImage readImageFile(const QString& path, const char* format, const QSize& scaledSize = {}, QString* error = nullptr);

// A new `side` by `side` image with the whole image drawn smoothly into it, at the given pixel
// ratio; null for a null image or a side below 1.
QImage recomposite(const QImage& image, int side, qreal devicePixelRatio = 1.0);

// A new image `width` wide and as high as the image, with the image drawn side by side from the left
// edge until the width is filled (once, clipped, when it is narrower); null for a null image or a
// width below 1.
QImage repeatImage(const QImage& image, int width);

// A thumbnail of an image file fitting in `size`; with asIcon it is centred on a transparent canvas
// of the whole size, as an icon of the file. Null for a missing, unreadable or non-image file, for
// anything but an ordinary file (a pipe, device or socket is never opened) and for an image too large
// to decode safely. Reads the file: safe on any thread, best kept off the GUI thread.
QImage imagePreviewOfFileAtPath(const QString& path, const QSize& size, bool asIcon);

// As imagePreviewOfFileAtPath, and for a file that is not a readable image its type's icon from the
// icon theme (a generic file or folder icon when the theme has none) scaled to the size. The icon
// theme works on the GUI thread only: on other threads non-images give a null image.
QImage imageWithPreviewOfFileAtPath(const QString& path, const QSize& size, bool asIcon);

// A file's type judged by its name alone (a folder by its status), so that nothing of it is read:
// safe on the GUI thread for any file, a pipe or a slow disk included.
QMimeType fileTypeByName(const QString& path);
// The icon theme's icon of the type (a generic file or folder icon when the theme has none) scaled
// to fit the size, centred on a canvas of the size with asIcon. GUI thread only.
QImage fileTypeIcon(const QMimeType& type, const QSize& size, bool asIcon);

// A 150 by 150 stack of the icon previews of the last four files (at most): the last one in front at
// the bottom-left corner, each earlier one moved up and to the right. Transparent for no files.
QImage generateThumbnail(const QStringList& paths);
// The same stack with previews of the caller's making (index counts the files shown, from 0), for
// callers off the main thread, where theme icons cannot be drawn.
using ThumbnailPreviewMaker = std::function<QImage(const QString& path, int index, QSize size)>;
QImage generateThumbnail(const QStringList& paths, const ThumbnailPreviewMaker& makePreview);

} // namespace ImageHelpers
