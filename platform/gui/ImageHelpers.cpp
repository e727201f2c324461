/*
 * Redraws images, reads image files and stacks previews of files into thumbnails. A thumbnail asks
 * for a preview of each file it shows; the preview is decoded at reduced size where the reader
 * knows the picture's size beforehand. When decoding gives nothing, the GUI thread falls back on
 * the icon of the file's type. Failures travel as null images, which the stack skips.
 */
#include "ImageHelpers.h"

#include "platform/core/RegularFile.h"
#include "platform/gui/GuiHooks.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeDatabase>
#include <QPainter>
#include <QThread>
#include <QtMath>

#include <algorithm>

namespace ImageHelpers {

namespace {

constexpr int kThumbnailSide = 150;
constexpr int kThumbnailMaxItems = 4;

QImage transparentImage(const QSize& pixels, qreal devicePixelRatio = 1.0)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, so they are cleared before anything is drawn.
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

QImage centredOnCanvas(const QImage& image, const QSize& size)
{
    QImage canvas = transparentImage(size);
    QPainter painter(&canvas);
    // A 150 by 101 image on a 150 by 150 canvas lands at (0, 24), the odd pixel going below it.
    painter.drawImage(QPoint((size.width() - image.width()) / 2, (size.height() - image.height()) / 2), image);
    return canvas;
}

// Scaling inside the reader lets decoders such as JPEG's skip most of the work for large files. The
// reader scales before it applies the file's orientation, so the size is turned to match.
QImage readScaled(QImageReader& reader, const QSize& size)
{
    const QSize stored = reader.size();
    // Some files do not tell their size before decoding; these are decoded whole and scaled
    // afterwards.
    if (!stored.isValid() || stored.isEmpty()) {
        const QImage image = reader.read();
        return image.isNull() ? image : image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    // The bit is also set for a turn of 270 degrees and for mirrored quarter turns.
    const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
    // A stored 4000 by 3000 picture that will be turned counts as 3000 by 4000. Fitted into 150 by
    // 150 it becomes 112 by 150, and the reader is given 150 by 112. The lower bound of 1 keeps
    // the short side of a very narrow picture from rounding down to 0.
    const QSize fitted = (turned ? stored.transposed() : stored).scaled(size, Qt::KeepAspectRatio).expandedTo({1, 1});
    reader.setScaledSize(turned ? fitted.transposed() : fitted);
    return reader.read();
}

bool onGuiThread()
{
    // Without an application object no thread counts as the GUI thread.
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

QIcon themeIcon(const QMimeType& type)
{
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(type.genericIconName());
    if (icon.isNull())
        icon = GuiHooks::shared().standardFileIcon(type.inherits(QStringLiteral("inode/directory")));
    return icon;
}

} // namespace

bool saveAsPNGWithName(const QImage& image, const QString& path, QString* error)
{
    QImageWriter writer(path, "png");
    if (writer.write(image))
        return true;
    if (error)
        *error = writer.errorString();
    return false;
}

QImage recomposite(const QImage& image, int side, qreal devicePixelRatio)
{
    if (image.isNull() || side < 1 || devicePixelRatio <= 0)
        return {};
    // Rounded up so that a fractional ratio loses nothing at the edge: side 15 at ratio 1.5 needs
    // 22.5 pixels and gets 23.
    const int pixels = qCeil(side * devicePixelRatio);
    QImage result = transparentImage({pixels, pixels}, devicePixelRatio);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The target is in points, as the painter applies the canvas's pixel ratio itself; the source
    // is in the image's pixels.
    painter.drawImage(QRectF(0, 0, side, side), image, image.rect());
    return result;
}

QImage repeatImage(const QImage& image, int width)
{
    if (image.isNull() || width < 1)
        return {};
    const qreal ratio = image.devicePixelRatio();
    // A step below one point would never reach the width.
    const int step = std::max(1, int(image.deviceIndependentSize().width()));
    // The width comes in points and is multiplied by the ratio; the image's height is already in
    // pixels.
    QImage result = transparentImage({qCeil(width * ratio), image.height()}, ratio);
    QPainter painter(&result);
    // For a width of 100 and an image 30 wide, the copies start at 0, 30, 60 and 90, and the last
    // is clipped.
    for (int x = 0; x < width; x += step)
        painter.drawImage(QPointF(x, 0), image);
    return result;
}

QImage readImageFile(const QString& path, const char* format, const QSize& scaledSize, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error && file.exists())
            *error = file.errorString();
        return {};
    }
    QImageReader reader(&file, format);
    reader.setAutoDetectImageFormat(false);
    if (!scaledSize.isEmpty())
        reader.setScaledSize(scaledSize);
    QImage image = reader.read();
    if (image.isNull() && error)
        *error = reader.errorString();
    return image;
}

QImage imagePreviewOfFileAtPath(const QString& path, const QSize& size, bool asIcon)
{
    if (size.isEmpty() || path.isEmpty())
        return {};
    const std::unique_ptr<QFile> file = RegularFile::openForReading(path);
    if (!file)
        return {};
    // The suffix is a hint for the formats that cannot be told by their contents alone.
    QImageReader reader(file.get(), QFileInfo(path).suffix().toLower().toLatin1());
    // readScaled() counts on this: it swaps the sides because read() will turn the picture.
    reader.setAutoTransform(true);
    if (!reader.canRead())
        return {};
    const QImage thumbnail = readScaled(reader, size);
    if (thumbnail.isNull())
        return {};
    return asIcon ? centredOnCanvas(thumbnail, size) : thumbnail;
}

QImage imageWithPreviewOfFileAtPath(const QString& path, const QSize& size, bool asIcon)
{
    if (size.isEmpty() || !QFileInfo::exists(path))
        return {};
    const QImage preview = imagePreviewOfFileAtPath(path, size, asIcon);
    if (!preview.isNull() || !onGuiThread())
        return preview;
    return fileTypeIcon(fileTypeByName(path), size, asIcon);
}

QMimeType fileTypeByName(const QString& path)
{
    const QMimeDatabase types;
    if (QFileInfo(path).isDir())
        return types.mimeTypeForName(QStringLiteral("inode/directory"));
    return types.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
}

QImage fileTypeIcon(const QMimeType& type, const QSize& size, bool asIcon)
{
    if (size.isEmpty())
        return {};
    // The pixmap may come out smaller than asked for, hence the scaling below. The ratio of 1.0
    // keeps its size comparable with the size wanted.
    QImage icon = themeIcon(type).pixmap(size, 1.0).toImage();
    if (icon.isNull())
        return {};
    if (icon.size() != size)
        icon = icon.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return asIcon ? centredOnCanvas(icon, size) : icon;
}

QImage generateThumbnail(const QStringList& paths)
{
    return generateThumbnail(
        paths, [](const QString& path, int, QSize size) { return imageWithPreviewOfFileAtPath(path, size, true); });
}

QImage generateThumbnail(const QStringList& paths, const ThumbnailPreviewMaker& makePreview)
{
    QImage result = transparentImage({kThumbnailSide, kThumbnailSide});
    const int count = int(std::min<qsizetype>(paths.size(), kThumbnailMaxItems));
    if (count == 0)
        return result;

    // More items mean smaller steps and smaller previews: four give a step of 22 and a side of 150
    // - 66 = 84, while a single one gets the full 150.
    const int step = 30 - 2 * count;
    const int side = kThumbnailSide - step * (count - 1);
    const QStringList shown = paths.mid(paths.size() - count);
    QPainter painter(&result);
    for (int i = 0; i < count; ++i) {
        const QImage preview = makePreview(shown.at(i), i, {side, side});
        // The place of a missing preview stays empty; the others keep theirs.
        if (preview.isNull())
            continue;
        // The stack rises from the bottom-left corner, so each earlier item sits further up and right.
        const int offset = step * (count - 1 - i);
        // Placed by the bottom edge. With four previews 84 high, the first has offset 66 and its
        // top at 150 - 66 - 84 = 0; the last has offset 0 and its top at 66.
        painter.drawImage(QPoint(offset, kThumbnailSide - offset - preview.height()), preview);
    }
    return result;
}

} // namespace ImageHelpers
