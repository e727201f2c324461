/*
 * Draws nine small stars whose brightness, size and turn depend only on the elapsed seconds, so
 * nothing is stored between frames. For each frame paint() turns the time into the position of a
 * light band, look() turns a star's distance from that band into its appearance, and paintGlint()
 * draws it as a wide faint halo under a sharper core. Both layers go through fillBlurred(), which
 * imitates a blur with a few enlarged copies.
 */
#include "PromotionIconSparkles.h"

#include "shell/promotion/PromotionSparkleShape.h"

#include <QColor>
#include <QLinearGradient>
#include <QPainter>

#include <cmath>
#include <numbers>

namespace {

using Palette = std::array<QColor, 3>;

const Palette kGlass {QColor::fromRgbF(0.64f, 0.82f, 0.98f), QColor::fromRgbF(0.79f, 0.88f, 1.0f),
                      QColor::fromRgbF(0.70f, 0.75f, 0.97f)};
const Palette kHalo {QColor::fromRgbF(0.62f, 0.80f, 1.0f), QColor::fromRgbF(0.80f, 0.63f, 1.0f),
                     QColor::fromRgbF(0.94f, 0.72f, 0.98f)};
const Palette kCore {QColor::fromRgbF(0.78f, 0.88f, 1.0f), QColor::fromRgbF(0.94f, 0.91f, 1.0f),
                     QColor::fromRgbF(0.88f, 0.75f, 0.98f)};

// The palette from the top-left to the bottom-right corner of the rectangle, evenly spaced.
QLinearGradient diagonal(const QRectF& rect, const Palette& palette)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
    gradient.setColorAt(0, palette[0]);
    gradient.setColorAt(0.5, palette[1]);
    gradient.setColorAt(1, palette[2]);
    return gradient;
}

// A blur of that radius, drawn as copies of the shape grown step by step at falling opacity: close
// enough at a sparkle's few points, and nothing per frame but a few fills.
void fillBlurred(QPainter& painter, const QRectF& rect, const QLinearGradient& fill, double radius)
{
    constexpr int kSteps = 4;
    const qreal opacity = painter.opacity();
    for (int step = kSteps; step >= 0; --step) {
        const double grow = radius * step / kSteps;
        const QRectF grown = rect.adjusted(-grow * 0.72, -grow, grow * 0.72, grow);
        // From the largest copy inwards the opacity factors are 0.0875, 0.175, 0.2625 and 0.35,
        // then 1 for the shape itself. They multiply the painter's own opacity, which is put back
        // at the end so that callers can draw on.
        painter.setOpacity(opacity * (step == 0 ? 1.0 : 0.35 / kSteps * (kSteps + 1 - step)));
        painter.fillPath(PromotionSparkleShape::path(grown), fill);
    }
    painter.setOpacity(opacity);
}

} // namespace

const std::array<PromotionIconSparkles::Glint, 9>& PromotionIconSparkles::glints()
{
    static const std::array<Glint, 9> table {{
        {41, 71, 13, -8, false},
        {53, 76, 6, 10, false},
        {32, 62, 5, -5, false},
        {68, 74, 5, 8, false},
        {77, 72, 7, 12, false},
        {58, 48, 11, -12, false},
        {82, 47, 5, -4, true},
        {93, 44, 10, 3, true},
        {101, 41, 4.5, 2, true},
    }};
    return table;
}

double PromotionIconSparkles::sweep(double elapsed)
{
    const double q = elapsed / 6.4;
    const double phase = q - std::trunc(q);
    // At 8 seconds the phase is 0.25 and the band stands at -36. The stars' x - y runs from -30 to
    // 60, so at both ends of the range each star is more than 50 away and dark, and the jump back
    // to -88 goes unseen.
    return phase * 208 - 88;
}

double PromotionIconSparkles::intensity(double distance)
{
    // Half a cosine wave: 1 at distance 0, 0.5 at 25, 0 at 50. Without the cut-off the cosine
    // would rise again beyond 50.
    return distance < 50 ? (std::cos(std::numbers::pi * distance / 50) + 1) * 0.5 : 0;
}

PromotionIconSparkles::Look PromotionIconSparkles::look(const Glint& glint, double sweep)
{
    const double lit = intensity(std::abs(glint.x - glint.y - sweep));
    // Size runs from 0.65 of full when dark to 1 on the band.
    const double grown = 0.65 + 0.35 * lit;
    return {
        lit,
        (glint.blendsIntoGlass ? 1.12 : 1.0) * grown,
        (glint.blendsIntoGlass ? 0.7 : 1.0) * grown,
        glint.angle + lit * (glint.blendsIntoGlass ? 3 : 10),
        lit * (glint.blendsIntoGlass ? 0.6 : 0.72),
    };
}

void PromotionIconSparkles::paint(QPainter& painter, double elapsed)
{
    const double band = sweep(elapsed);
    for (const Glint& glint : glints()) {
        const Look glintLook = look(glint, band);
        if (glintLook.opacity > 0)
            paintGlint(painter, glint, glintLook);
    }
}

void PromotionIconSparkles::paintGlint(QPainter& painter, const Glint& glint, const Look& look)
{
    painter.save();
    painter.translate(glint.x, glint.y);
    painter.rotate(look.rotation);
    // Scaling comes after rotating, so the squash follows the star's own tilted axes; translating
    // first makes both act about its centre.
    painter.scale(look.scaleX, look.scaleY);
    painter.setOpacity(painter.opacity() * look.opacity);
    if (glint.blendsIntoGlass)
        painter.setCompositionMode(QPainter::CompositionMode_SoftLight);
    const QRectF shape(-glint.size * 0.36, -glint.size / 2, glint.size * 0.72, glint.size);
    painter.save();
    // The inner save and restore confine the 0.45 to the halo, and the core is drawn at the star's
    // full opacity.
    painter.setOpacity(painter.opacity() * 0.45);
    fillBlurred(painter, shape, diagonal(shape, glint.blendsIntoGlass ? kGlass : kHalo), glint.size * 0.22);
    painter.restore();
    const double coreBlur = glint.blendsIntoGlass ? 0.85 : (glint.size > 10 ? 0.6 : 0.4);
    fillBlurred(painter, shape, diagonal(shape, glint.blendsIntoGlass ? kGlass : kCore), coreBlur);
    painter.restore();
}
