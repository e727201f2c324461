#pragma once

#include <QImage>

// The image composited onto white, as image tools show a picture in a format without transparency:
// transparent pixels become white and translucent ones are blended with it. Opaque 32-bit RGB with
// the image's resolution.
QImage onWhite(const QImage& image);
