#pragma once

#include <QIODevice>

// Whether a JPEG file holds its whole picture. A JPEG decoder given a file cut short (a download
// broken off, a card pulled during a copy) does not fail: it fills the missing rest with grey and
// merely warns. The file's own structure tells instead: its segments are walked by their lengths,
// its compressed data up to the next marker, until the end-of-image marker comes or the data ends.
// Data after that marker, such as a video a phone appends to a photograph, plays no part.
namespace JpegCompleteness {

// Reads the device from where it stands; true when the end-of-image marker comes before its end.
bool reachesEndOfImage(QIODevice& device);

} // namespace JpegCompleteness
