#pragma once

#include <QByteArray>
#include <QImage>
#include <QImageIOHandler>
#include <QList>
#include <QSize>
#include <QString>

// Pictures the image actions' tests drop, and what those tests read back from the written files.

// A picture whose halves differ, so that a turned or mirrored output would show.
QImage testImage(const QSize& size);
// Writes testImage(size) to path in the format its extension names (HEIF through the encoder's
// command-line tool), stored with the given transformation; false when it could not.
bool writeImage(const QString& path,
                const QSize& size,
                QImageIOHandler::Transformations stored = QImageIOHandler::TransformationNone);

struct Output
{
    QSize size;
    QByteArray format;
    // 0 where the format keeps no resolution.
    int dotsPerInch = 0;
};

// The written file's pixel size, its format told by its content, and its resolution.
Output readOutput(const QString& path);
// Which of the four sides' middles are red rather than blue: where the picture's halves lie.
QList<bool> redSides(const QImage& image);
