/*
 * Lays out a text stack's cards along a diagonal, sized so that the whole pile fills the layer.
 */
#include "DropBarTextPile.h"

#include <algorithm>
#include <cmath>

DropBarTextPile DropBarTextPile::of(qsizetype textCount, int iconSize, const QSizeF& layerSize)
{
    DropBarTextPile pile;
    const int count = int(std::min<qsizetype>(textCount, kMaxCards));
    pile.cardCount = count;
    // With an icon size of 60 and three texts the step is 12 and the total 24, so the cards start
    // at 24, 12 and 0.
    pile.step = iconSize / 6 + 8 - 2 * count;
    pile.total = pile.step * (count - 1);
    pile.cardSize = QSizeF(std::floor(layerSize.width()) - pile.total, std::floor(layerSize.height()) - pile.total);
    const double shrink = textCount > 1 ? 0.6 * count : 1.0;
    pile.fontPixelSize = int(std::ceil(((iconSize / 3) * 0.3 + 5) / shrink));
    for (int index = 0; index < count; ++index) {
        const qreal position = pile.total - pile.step * index;
        pile.cardFrames.append(QRectF(QPointF(position, position), pile.cardSize));
    }
    return pile;
}
