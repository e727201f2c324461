#include "DropbarThumbnailComposer.h"

#include "platform/gui/ImageHelpers.h"

#include <QPainter>

#include <algorithm>

namespace DropbarThumbnailComposer {

namespace {

// Each earlier file sits this much further up and to the right; fewer files spread out more.
int stepForCount(qsizetype count)
{
    return 30 - 2 * int(count);
}

QImage centred(const QImage& image, int side)
{
    const QImage scaled = image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QImage canvas(side, side, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.drawImage(QPoint((side - scaled.width()) / 2, (side - scaled.height()) / 2), scaled);
    return canvas;
}

} // namespace

QStringList shownPaths(const QStringList& paths)
{
    return paths.mid(std::max<qsizetype>(0, paths.size() - kMaximumShownFiles));
}

int previewSide(qsizetype shownCount)
{
    return shownCount < 1 ? kThumbnailSide : kThumbnailSide - stepForCount(shownCount) * int(shownCount - 1);
}

QImage compose(const QStringList& shown, const QList<QImage>& fallbacks)
{
    QList<QImage> previews;
    for (qsizetype index = 0; index < shown.size(); ++index) {
        const QSize size(previewSide(shown.size()), previewSide(shown.size()));
        const QImage preview = ImageHelpers::imagePreviewOfFileAtPath(shown.at(index), size, true);
        const QImage fallback = fallbacks.value(index);
        // A lone file without a preview is shown by its type's icon as it is: the stacks of a
        // thousand such files then share one picture in memory instead of holding a thousand.
        if (preview.isNull() && shown.size() == 1 && fallback.size() == size)
            return fallback;
        previews.append(preview.isNull() && !fallback.isNull() ? centred(fallback, size.width()) : preview);
    }
    return ImageHelpers::generateThumbnail(
        shown, [&previews](const QString&, int index, QSize) { return previews.value(index); });
}

} // namespace DropbarThumbnailComposer
