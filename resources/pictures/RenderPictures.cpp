#include "platform/gui/ImageHelpers.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

// Draws pictures of the application's from their SVGs in advance, as "<name>@<pixels>.png" in one
// folder, with the same reader the application draws them with, so that the two are alike.
// Usage: RenderPictures FOLDER PICTURE.svg:PIXELS[,PIXELS...]...
int main(int argc, char** argv)
{
    // The SVG reader is a plugin, found through the application object.
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 3) {
        std::fputs("usage: RenderPictures FOLDER PICTURE.svg:PIXELS[,PIXELS...]...\n", stderr);
        return 2;
    }
    const QString folder = arguments.at(1);
    for (const QString& request : arguments.mid(2)) {
        const qsizetype colon = request.lastIndexOf(QLatin1Char(':'));
        const QString source = request.left(colon);
        for (const QString& side : request.mid(colon + 1).split(QLatin1Char(','))) {
            bool isNumber = false;
            const int pixels = side.toInt(&isNumber);
            if (colon < 1 || !isNumber || pixels < 1) {
                std::fprintf(stderr, "RenderPictures: not PICTURE.svg:PIXELS: %s\n", qPrintable(request));
                return 2;
            }
            QString error;
            const QImage image = ImageHelpers::readImageFile(source, "svg", QSize(pixels, pixels), &error);
            const QString target
                = QStringLiteral("%1/%2@%3.png").arg(folder, QFileInfo(source).completeBaseName()).arg(pixels);
            if (image.isNull() || !ImageHelpers::saveAsPNGWithName(image, target, &error)) {
                std::fprintf(stderr, "RenderPictures: %s at %d pixels: %s\n", qPrintable(source), pixels,
                             qPrintable(error.isEmpty() ? QStringLiteral("no such picture") : error));
                return 1;
            }
        }
    }
    return 0;
}
