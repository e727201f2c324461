/*
 * Fetches a site's icon through the finder and puts a small one on a rounded square of the
 * preferred size. grabFavIcon() makes a grabber for one request, owned by the context and deleted
 * once the icon is delivered.
 */
#include "GetFavIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QUrl>

namespace {

constexpr double kCornerRadius = 20;
constexpr double kFramedScale = 2.5;

} // namespace

void GetFavIcon::grabFavIconWithImageURL(const QString& address, Completion completion)
{
    const bool started = m_finder.findIcon(QUrl(address), kPreferredSize,
                                           [completion](const QImage& icon) { completion(framedIcon(icon)); });
    // No search is under way, so the null image is delivered here, before this method returns.
    if (!started)
        completion(QImage());
}

void GetFavIcon::grabFavIcon(const QString& address, QObject* context, Completion completion)
{
    auto* grabber = new GetFavIcon;
    grabber->setParent(context);
    grabber->grabFavIconWithImageURL(address, [grabber, completion = std::move(completion)](const QImage& icon) {
        // Deferred, because this runs inside a call of the grabber's own code, which still needs
        // the object.
        grabber->deleteLater();
        completion(icon);
    });
}

QImage GetFavIcon::framedIcon(const QImage& icon)
{
    if (icon.isNull() || icon.width() >= kFramingWidth)
        return icon;
    // The top left pixel gives the square its colour; a fully transparent one gives white.
    QColor background = icon.pixelColor(0, 0);
    if (background.alpha() == 0)
        background = Qt::white;

    QImage framed(kPreferredSize, kPreferredSize, QImage::Format_ARGB32_Premultiplied);
    framed.fill(Qt::transparent);
    QPainter painter(&framed);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath square;
    square.addRoundedRect(QRectF(0, 0, kPreferredSize, kPreferredSize), kCornerRadius, kCornerRadius);
    painter.fillPath(square, background);
    const QSizeF size(kFramedScale * icon.width(), kFramedScale * icon.height());
    // Centres the enlarged icon: 16 by 16 pixels become 40 by 40, starting 20 left of and above
    // the middle.
    const QPointF origin(kPreferredSize / 2.0 - size.width() / 2, kPreferredSize / 2.0 - size.height() / 2);
    painter.drawImage(QRectF(origin, size), icon);
    painter.end();
    return framed;
}
