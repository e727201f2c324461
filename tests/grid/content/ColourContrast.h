#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

// How well a text reads on what lies behind it, for tests of labels over pictures and backgrounds.
namespace ColourContrast {

// The contrast ratio of two opaque colours, from 1 (the same) to 21 (black and white).
double contrast(const QColor& first, const QColor& second);
// The colour most of the area shows: behind a line of text, what the letters stand out against.
QColor mostCommonColour(const QImage& image, const QRect& area);

} // namespace ColourContrast
