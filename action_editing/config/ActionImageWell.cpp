/*
 * Keeps the full image apart from the scaled copy on screen, so image() returns what was set and
 * not the thumbnail. A drop runs from dropEvent through imageFromMimeData and setImage to the
 * iconUpdated signal. A direct call to setImage emits nothing, so listeners hear only of drops.
 */
#include "ActionImageWell.h"

#include "engine/icons/Icons.h"
#include "platform/gui/ImageHelpers.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPixmap>
#include <QUrl>

ActionImageWell::ActionImageWell(QWidget* parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("actionImage"));
    setAcceptDrops(true);
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setFixedSize(kSide + 8, kSide + 8);
}

void ActionImageWell::setImage(const QImage& image)
{
    m_image = image;
    if (image.isNull()) {
        clear();
        return;
    }
    // At a ratio of 2 the copy is 192 pixels wide and marked as such, so it still takes up 96
    // points; unmarked, it would overflow the fixed-size label.
    const qreal ratio = devicePixelRatioF();
    QPixmap shown
        = QPixmap::fromImage(image.scaled(QSize(kSide, kSide) * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    shown.setDevicePixelRatio(ratio);
    setPixmap(shown);
}

QImage ActionImageWell::imageFromMimeData(const QMimeData& mimeData)
{
    if (mimeData.hasImage()) {
        const QImage image = qvariant_cast<QImage>(mimeData.imageData());
        if (!image.isNull())
            return image;
    }
    for (const QUrl& url : mimeData.urls()) {
        if (!url.isLocalFile())
            continue;
        // Read at the size the icon is kept at, so a large photograph is never decoded whole.
        const QImage image = ImageHelpers::imagePreviewOfFileAtPath(url.toLocalFile(),
                                                                    QSize(Icons::kIconSide, Icons::kIconSide), false);
        if (!image.isNull())
            return image;
    }
    return {};
}

void ActionImageWell::dragEnterEvent(QDragEnterEvent* event)
{
    // Nothing is read yet: a dragged text file is accepted here and ignored once dropped.
    if (event->mimeData()->hasImage() || event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void ActionImageWell::dropEvent(QDropEvent* event)
{
    const QImage image = imageFromMimeData(*event->mimeData());
    // The old icon stays and no signal goes out.
    if (image.isNull())
        return;
    event->acceptProposedAction();
    setImage(image);
    emit iconUpdated();
}
