#pragma once

#include "builtin_actions/images/ImageBatchSettings.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

// The work of one run of the image actions, one image after another on the run's own thread: each
// source is read, drawn at its output size, written in the output format under a free name and,
// unless the originals are kept, moved to the Trash once its output is written. An image that
// fails is skipped, and its reason kept for the user. The cancel flag is tested before each image only, so the image
// under way is always finished.
class ImageBatch
{
public:
    struct Reporter
    {
        std::function<void(const QString& statusText)> beginProgress;
        std::function<void(int percentage)> setProgress;
    };

    struct Outcome
    {
        // Every written output, in order.
        QStringList outputPaths;
        // Every image that failed, in order, as its file name and the reason.
        QStringList failures;
        bool cancelled = false;
    };

    ImageBatch(ImageBatchSettings settings, QStringList sources);

    Outcome run(const std::atomic_bool& cancelled, const Reporter& reporter) const;

    // The source's own size when only converting; else the width with its fraction dropped and the
    // height that keeps the aspect ratio, truncated, so a smaller image is enlarged. Invalid when
    // either side is below one pixel or too large for an image.
    static QSize outputSize(const QSize& source, float width, bool convertOnly);
    // The whole percentage done after `done` of `total` images, worked out in single precision as
    // every earlier version did: 7 images give 14, 28, 42, 57, 71, 85, 100.
    static int progressPercentage(int done, int total);
    // The source's name with the output extension in the output folder; when that is taken (also by
    // the source itself) the name with the suffix, then with "-2", "-3"... after it, so an output
    // never replaces an existing file.
    static QString outputPath(const QString& source, const ImageBatchSettings& settings);

private:
    // The path written; empty when the image failed, with the reason in *error.
    QString processImage(const QString& source, QString* error) const;
    bool write(const QImage& image, const QString& path, QString* error) const;

    ImageBatchSettings m_settings;
    QStringList m_sources;
};
