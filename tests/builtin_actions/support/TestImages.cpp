/*
 * Makes two-coloured pictures, writes them in a chosen format and reads back what an action
 * produced. A test drops a file from writeImage(), then checks the result with readOutput() for
 * size, format and resolution, and with redSides() for orientation.
 */
#include "TestImages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QProcess>
#include <QStandardPaths>

namespace {

// Found before a test narrows PATH to the desktop's stand-ins.
const QString kHeifEncoder = QStandardPaths::findExecutable("heif-enc");

} // namespace

QImage testImage(const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // The upper half turns red and the rest stays blue; with an odd height of 5, rows 0 and 1 are
    // red.
    for (int y = 0; y < size.height() / 2; ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    return image;
}

bool writeImage(const QString& path, const QSize& size, QImageIOHandler::Transformations stored)
{
    QDir().mkpath(QFileInfo(path).path());
    if (path.endsWith(".heic")) {
        // Qt writes no HEIF: the HEIF encoder's command-line tool does, from a PNG beside it.
        const QString png = path + ".png";
        const bool made
            = writeImage(png, size) && QProcess::execute(kHeifEncoder, {"--quality", "90", "-o", path, png}) == 0;
        QFile::remove(png);
        return made;
    }
    QImageWriter writer(path);
    writer.setTransformation(stored);
    return writer.write(testImage(size));
}

Output readOutput(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    // Told by the content, not by the name.
    const QByteArray format = QImageReader::imageFormat(&file);
    QImageReader reader(&file, format);
    // Keeps the size as stored, not as a viewer would turn it.
    reader.setAutoTransform(false);
    const QImage image = reader.read();
    // An inch is 0.0254 m, so 2835 dots per metre give 72.
    return {image.size(), format, qRound(image.dotsPerMeterX() * 0.0254)};
}

QList<bool> redSides(const QImage& image)
{
    const int w = image.width();
    const int h = image.height();
    QList<bool> sides;
    // Top, right, bottom, left, just inside the edge. An unturned testImage() gives true, false,
    // false, false, as row h / 2 is already blue.
    for (const QPoint& point : {QPoint(w / 2, 1), QPoint(w - 2, h / 2), QPoint(w / 2, h - 2), QPoint(1, h / 2)})
        sides.append(qRed(image.pixel(point)) > qBlue(image.pixel(point)));
    return sides;
}
