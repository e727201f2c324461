#include "ResourceImages.h"

#include "platform/core/Logging.h"
#include "platform/gui/ImageHelpers.h"
#include "platform/os/ResourceLocations.h"

#include <utility>

namespace ResourceImages {

QImage imageNamed(const QString& name, int side)
{
    // A picture drawn in advance at this size spares drawing its SVG, and loading the SVG renderer.
    const std::pair<QString, const char*> candidates[] {
        {QStringLiteral("%1@%2.png").arg(name, QString::number(side)), "png"},
        {name + QStringLiteral(".png"), "png"},
        {name + QStringLiteral(".svg"), "svg"},
    };
    for (const auto& [fileName, format] : candidates) {
        const QString path = ResourceLocations::resourcePath(fileName);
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
