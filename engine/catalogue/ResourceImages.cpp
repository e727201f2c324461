#include "ResourceImages.h"

#include "platform/core/Logging.h"
#include "platform/os/ResourceLocations.h"

#include <QImageReader>

namespace ResourceImages {

QImage imageNamed(const QString& name, int side)
{
    for (const char* format : {"png", "svg"}) {
        const QString path = ResourceLocations::resourcePath(name + QLatin1Char('.') + QLatin1String(format));
        if (path.isEmpty())
            continue;
        // Our own pictures are of the format their names give: guessing would load every image
        // plugin there is to ask each one.
        QImageReader reader(path, format);
        reader.setAutoDetectImageFormat(false);
        // Drawn at the wanted size rather than scaled afterwards, so vector pictures stay sharp.
        reader.setScaledSize(QSize(side, side));
        QImage image = reader.read();
        if (image.isNull())
            qCWarning(lcEngine).noquote()
                << QStringLiteral("Error reading image at %1\n%2").arg(path, reader.errorString());
        return image;
    }
    return {};
}

} // namespace ResourceImages
