#pragma once

#include <QRectF>
#include <QSizeF>

// The small overlays on an icon: badges and the key label. Rectangles are in the geometry space of
// their layer (origin bottom-left, y up); iconSize is the main grid's icon size (both grids share it).
namespace BadgeGeometry {

enum class Badge {
    Plus,
    Rename,
    QuestionMark,
    Lock,
};

// The badge layer's frame in the badges layer (which lies exactly over the icon): the plus and
// rename badges are 5 points wider on each side, the others cover the icon.
QRectF badgeLayerFrame(Badge badge, const QSizeF& badgesLayerSize);
// The square the badge's picture is drawn into, in the badge layer's bounds (badgeLayerSize);
// drawing outside the bounds is clipped.
QRectF badgeSquare(Badge badge, int iconSize, const QSizeF& badgeLayerSize);
// Where the picture is drawn: the badge's square, except that no badge reaches down into the
// icon's name label, whose top lies 10 points above the icon's bottom edge, over the icon. A square
// that would is raised until it stands on the label, keeping its middle, and made smaller only
// where it would then pass the icon's top.
QRectF pictureSquare(Badge badge, int iconSize, const QSizeF& badgeLayerSize);

// The key label's box: ceil(iconSize / 3.5) high and as wide, or iconSize / 2 wide for the "Add to
// Grid" and Drop Bar items (special).
QSizeF keyLabelSize(int iconSize, bool special);
// The key label's box in the badges layer for the "ServiceKeyOverlaysPosition" value: 1 top left,
// 2 top right, 3 bottom left, 4 bottom right (5 points in from the corner), else centred; a special
// item's box is centred whatever the value, 2 points above the middle.
QRectF keyLabelFrame(int position, bool special, const QSizeF& badgesLayerSize, const QSizeF& boxSize);
// The key text's font size: the box height rounded up.
int keyLabelFontSize(const QSizeF& boxSize);

} // namespace BadgeGeometry
