#pragma once

#include <QImage>
#include <QString>

// Decodes the primary image of a HEIF file (HEIC, HEIF and AVIF), which Qt's own readers do not
// read, with the file's rotation and mirroring applied.
namespace HeifDecoder {

// A null image when the file cannot be decoded, with the reason in *error; without one when the file
// is no HEIF file at all, which the library is not loaded for.
QImage decode(const QString& path, QString* error);

} // namespace HeifDecoder
