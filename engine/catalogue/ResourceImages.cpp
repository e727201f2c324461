#include "ResourceImages.h"

#include "platform/core/Logging.h"
#include "platform/os/ResourceLocations.h"

#include <QImageReader>

namespace ResourceImages {

QImage imageNamed(const QString& name, int side)
{
    for (const char* extension : {".png", ".svg"}) {
        const QString path = ResourceLocations::resourcePath(name + QLatin1String(extension));
        if (path.isEmpty())
            continue;
        QImageReader reader(path);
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
