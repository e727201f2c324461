#pragma once

#include <QImage>

// The image drawn anew at width × height pixels: 8-bit RGBA in sRGB at 72 dots per inch, holding
// only the pixels, so none of the source file's metadata or colour profile reaches the output.
QImage redrawImage(const QImage& image, int width, int height);
