#pragma once

#include <QIODevice>

// Whether a GIF file holds the whole of its first picture, the one a still image is made from. A GIF
// decoder given a file cut short does not fail: it leaves the missing rest of the picture empty. The
// file's own structure tells instead: its blocks are walked by their lengths up to the end of the
// first picture's data, or until the data ends.
namespace GifCompleteness {

// Reads the device from where it stands; true when the first picture's data ends before the device.
bool holdsFirstPicture(QIODevice& device);

} // namespace GifCompleteness
