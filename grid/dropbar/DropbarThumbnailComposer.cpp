#include "DropbarThumbnailComposer.h"

#include "platform/widgets/ImageHelpers.h"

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
    return ImageHelpers::generateThumbnail(shown, [&fallbacks](const QString& path, int index, QSize size) {
        const QImage preview = ImageHelpers::imagePreviewOfFileAtPath(path, size, true);
        if (preview.isNull() && index < fallbacks.size() && !fallbacks.at(index).isNull())
            return centred(fallbacks.at(index), size.width());
        return preview;
    });
}

} // namespace DropbarThumbnailComposer
