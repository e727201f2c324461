#include "ResourceImages.h"

#include "platform/core/Logging.h"
#include "platform/os/ResourceLocations.h"
#include "platform/widgets/ImageHelpers.h"

namespace ResourceImages {

QImage imageNamed(const QString& name, int side)
{
    for (const char* format : {"png", "svg"}) {
        const QString path = ResourceLocations::resourcePath(name + QLatin1Char('.') + QLatin1String(format));
        if (path.isEmpty())
            continue;
        // Drawn at the wanted size rather than scaled afterwards, so vector pictures stay sharp.
        QString error;
        QImage image = ImageHelpers::readImageFile(path, format, QSize(side, side), &error);
        if (image.isNull())
            qCWarning(lcEngine).noquote() << QStringLiteral("Error reading image at %1\n%2").arg(path, error);
        return image;
    }
    return {};
}

} // namespace ResourceImages
