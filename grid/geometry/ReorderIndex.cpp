/*
 * Decides when a press becomes a drag, which index the dragged icon would take, and whether that
 * index may be used. newIndex() compares a shrunken picture frame with the icons in display order,
 * and the first match wins. Its -1 for no match is turned down by isAllowed() in every category.
 */
#include "ReorderIndex.h"

#include "platform/core/GeometryHelpers.h"

namespace {

// The drag picture's frame is shrunk by this much on every side before it is compared.
constexpr qreal kPictureInset = 25;
constexpr int kDropbarCategory = 3;
constexpr float kReorderThreshold = 10.0f;

// The picture lies within the icon's row, give or take half an icon's height.
bool inRowBand(const QRectF& frame, qreal pictureMinY, qreal pictureMaxY)
{
    // An icon 60 high at y 100 accepts a picture lying strictly between 70 and 190.
    const qreal halfHeight = frame.height() / 2;
    return pictureMinY > frame.top() - halfHeight && pictureMaxY < frame.bottom() + halfHeight;
}

} // namespace

bool ReorderIndex::startsReorder(const QPointF& pressLocation, const QPointF& location)
{
    return GeometryHelpers::distanceBetweenPoints(pressLocation, location) >= kReorderThreshold;
}

int ReorderIndex::newIndex(const QList<Candidate>& layers,
                           qsizetype draggedIndex,
                           const QRectF& dragPictureFrame,
                           qreal eventsViewRightEdge)
{
    const QRectF picture = dragPictureFrame.adjusted(kPictureInset, kPictureInset, -kPictureInset, -kPictureInset);
    const qreal left = picture.left();
    const qreal right = picture.right();
    for (qsizetype i = 0; i < layers.size(); ++i) {
        const QRectF& frame = layers[i].frame;
        const qreal x = frame.x();
        const qreal w = frame.width();
        if (!inRowBand(frame, picture.top(), picture.bottom()))
            continue;
        // Past the right end of a row no next icon bounds the gap, so the events view's edge plus
        // half an icon does.
        if (layers[i].lastCol && right > x + w && right < eventsViewRightEdge + w / 2)
            return static_cast<int>(i);
        if (layers[i].firstCol && x - w < left && left < x)
            return static_cast<int>(i);
        // Gaps beside the dragged icon are skipped, as dropping there would change nothing.
        if (i + 1 < layers.size() && i != draggedIndex && i + 1 != draggedIndex) {
            const QRectF& next = layers[i + 1].frame;
            // Between icons 1 and 2, an icon dragged from 4 takes index 2, but one from 0 takes 1,
            // because its own removal shifts the others down.
            if (left > x + w / 2 && right < next.x() + next.width() / 2)
                return static_cast<int>(draggedIndex > i + 1 ? i + 1 : i);
        }
    }
    return -1;
}

bool ReorderIndex::isAllowed(int index, int category, bool isSecondaryGrid)
{
    if (index == -1)
        return false;
    if (category != kDropbarCategory)
        return true;
    return index > (isSecondaryGrid ? 0 : 1);
}
