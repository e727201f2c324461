/*
 * Computes where the overlays of an icon lie, as pure functions of sizes. For a badge,
 * badgeLayerFrame gives its layer, badgeSquare a square inside that layer, and pictureSquare lifts
 * the square clear of the name label. For the key label, the box from keyLabelSize goes on to
 * keyLabelFrame and keyLabelFontSize.
 */
#include "BadgeGeometry.h"

#include "grid/geometry/GridItemFrames.h"

#include <cmath>

namespace {

constexpr qreal kWideBadgeOverhang = 5;
constexpr qreal kKeyLabelInset = 5;
constexpr qreal kSpecialKeyLabelRaise = 2;

QRectF centredSquare(qreal side, const QSizeF& bounds)
{
    // Rounding down puts the square on whole points: a side of 24 in a 60 by 60 layer starts at
    // 18, 18.
    const float half = static_cast<float>(side) * 0.5f;
    return {std::floor(static_cast<float>(bounds.width()) * 0.5f - half),
            std::floor(static_cast<float>(bounds.height()) * 0.5f - half), side, side};
}

} // namespace

QRectF BadgeGeometry::badgeLayerFrame(Badge badge, const QSizeF& badgesLayerSize)
{
    const QRectF over({0, 0}, badgesLayerSize);
    if (badge == Badge::Plus || badge == Badge::Rename)
        return over.adjusted(-kWideBadgeOverhang, 0, kWideBadgeOverhang, 0);
    return over;
}

QRectF BadgeGeometry::badgeSquare(Badge badge, int iconSize, const QSizeF& badgeLayerSize)
{
    const int s = iconSize;
    const qreal bw = badgeLayerSize.width();
    switch (badge) {
    case Badge::Plus: {
        // The divisions of s are integer divisions. For an icon of 60 the layer is 70 wide, the
        // side 16, x is 70 - 10 - 8 = 52 and y is 8 - 5 - 1 = 2.
        const int side = s / 5 + 4;
        const float half = static_cast<float>(side) * 0.5f;
        return {std::floor(bw - s / 6 - 8), std::floor(half - static_cast<float>(s / 12) - 1.0f),
                static_cast<qreal>(side), static_cast<qreal>(side)};
    }
    case Badge::Rename: {
        const int side = s / 2;
        // y comes out negative here: for an icon of 60 it is floor(15 - 18.75) = -4, which
        // pictureSquare then raises.
        return {std::floor(bw - s / 1.95 - 0.01 * (150 - s)), std::floor(side * 0.5 - s / 3.2),
                static_cast<qreal>(side), static_cast<qreal>(side)};
    }
    case Badge::QuestionMark:
        return centredSquare(s / 2, badgeLayerSize);
    case Badge::Lock:
        return centredSquare(std::floor(s / 2.5), badgeLayerSize);
    }
    return {};
}

QRectF BadgeGeometry::pictureSquare(Badge badge, int iconSize, const QSizeF& badgeLayerSize)
{
    const QRectF square = badgeSquare(badge, iconSize, badgeLayerSize);
    // Every badge layer spans the icon's height, and the icon is square.
    const qreal iconSide = badgeLayerSize.height();
    // Taking the label from GridItemFrames keeps both in step when the label's place changes. For
    // an icon at the origin its top is at 10.
    const QRectF label = GridItemFrames::labelFrame({0, 0, iconSide, iconSide});
    const qreal labelTop = label.y() + label.height();
    if (square.y() >= labelTop)
        return square;
    // The plus badge of a 60 point icon moves from y 2 to y 10 and keeps its side of 16, as 50
    // points are free above the label.
    const qreal side = std::min(square.height(), iconSide - labelTop);
    return {std::floor(square.center().x() - side / 2), labelTop, side, side};
}

QSizeF BadgeGeometry::keyLabelSize(int iconSize, bool special)
{
    // For an icon of 60 the box is 18 high, and 18 or, when special, 30 wide.
    const qreal height = std::ceil(iconSize / 3.5);
    return {special ? static_cast<qreal>(iconSize / 2) : height, height};
}

QRectF BadgeGeometry::keyLabelFrame(int position, bool special, const QSizeF& badgesLayerSize, const QSizeF& boxSize)
{
    const qreal w = boxSize.width();
    const qreal h = boxSize.height();
    const qreal right = badgesLayerSize.width();
    const qreal top = badgesLayerSize.height();
    const qreal centredX = (right - w) / 2;
    const qreal centredY = (top - h) / 2;
    // Tested before the position, so a special label ignores the setting.
    if (special)
        return {centredX, centredY + kSpecialKeyLabelRaise, w, h};
    switch (position) {
    case 1:
        // y points up, so the top corners subtract the box height: 60 - 5 - 18 = 37.
        return {kKeyLabelInset, top - kKeyLabelInset - h, w, h};
    case 2:
        return {right - kKeyLabelInset - w, top - kKeyLabelInset - h, w, h};
    case 3:
        return {kKeyLabelInset, kKeyLabelInset, w, h};
    case 4:
        return {right - kKeyLabelInset - w, kKeyLabelInset, w, h};
    default:
        return {centredX, centredY, w, h};
    }
}

int BadgeGeometry::keyLabelFontSize(const QSizeF& boxSize)
{
    return static_cast<int>(std::ceil(boxSize.height()));
}
