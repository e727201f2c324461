/*
 * Measures the contrast of two colours by relative luminance, and finds the colour that fills most
 * of an image area.
 */
#include "ColourContrast.h"

#include <QHash>

#include <algorithm>
#include <cmath>

double ColourContrast::contrast(const QColor& first, const QColor& second)
{
    const auto luminance = [](const QColor& colour) {
        const auto linear = [](double channel) {
            return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
        };
        // The weights add up to 1, so white has luminance 1 and black 0, giving 1.05 / 0.05 = 21.
        return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
    };
    const double lighter = std::max(luminance(first), luminance(second));
    const double darker = std::min(luminance(first), luminance(second));
    return (lighter + 0.05) / (darker + 0.05);
}

QColor ColourContrast::mostCommonColour(const QImage& image, const QRect& area)
{
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    }
    QRgb common = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        // An uncounted colour has the value 0, so the first colour met replaces the initial one
        // unless that was itself counted.
        if (it.value() > counts.value(common))
            common = it.key();
    }
    return QColor::fromRgb(common);
}
