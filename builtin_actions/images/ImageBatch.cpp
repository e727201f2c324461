/*
 * Runs a list of images through reading, scaling and writing, and gathers output paths and failure
 * reasons for the caller. Each source passes from its size to an output size, to decoded pixels,
 * to a free file name and then to the writer; a step that fails ends that image alone, with an
 * empty path and a reason. The settings and the source list are not changed by a run. WebP is
 * encoded in memory and written directly, while the other formats go through Qt's image writer.
 */
#include "ImageBatch.h"

#include "builtin_actions/images/ImageSource.h"
#include "builtin_actions/images/OnWhite.h"
#include "builtin_actions/images/RedrawImage.h"
#include "builtin_actions/images/WebPEncoder.h"
#include "platform/os/Trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

#include <cmath>
#include <cstdio>
#include <utility>

namespace {

// Beyond this a side cannot be drawn into a QImage.
constexpr double kLargestSide = 32767;

void printDiagnostic(const QString& line)
{
    // Standard output may be buffered when it is not a terminal; flushing makes the line appear at
    // once.
    std::printf("%s\n", qUtf8Printable(line));
    std::fflush(stdout);
}

} // namespace

ImageBatch::ImageBatch(ImageBatchSettings settings, QStringList sources)
    : m_settings(std::move(settings))
    , m_sources(std::move(sources))
{
}

ImageBatch::Outcome ImageBatch::run(const std::atomic_bool& cancelled, const Reporter& reporter) const
{
    Outcome outcome;
    const int total = int(m_sources.size());
    for (int index = 0; index < total; ++index) {
        // A cancel that arrives during the last image is not seen here, so that run ends as a
        // complete one.
        if (cancelled) {
            outcome.cancelled = true;
            return outcome;
        }
        const QString& source = m_sources.at(index);
        const QString name = QFileInfo(source).fileName();
        reporter.beginProgress(m_settings.statusText(name));
        QString error;
        const QString output = processImage(source, &error);
        if (output.isEmpty())
            outcome.failures.append(name + QStringLiteral(": ") + error);
        else
            outcome.outputPaths.append(output);
        if (!output.isEmpty() && !m_settings.keepOriginals)
            Trash::moveToTrash({source});
        // Failed images count as done too, so the last step reaches 100 whatever the outcome:
        // three images give 33, 66, 100.
        reporter.setProgress(progressPercentage(index + 1, total));
    }
    return outcome;
}

QSize ImageBatch::outputSize(const QSize& source, float width, bool convertOnly)
{
    if (source.width() <= 0 || source.height() <= 0)
        return {};
    if (convertOnly)
        return source;
    // Uses the width before its fraction is dropped: a 64 by 640 source at width 100.5 gives 100
    // by 1005, not 100 by 1000.
    const double height = double(width) / source.width() * source.height();
    // Written as a negated "all in range" so that a NaN width is refused as well, and tested
    // before the casts, which are undefined for values an int cannot hold. A 5000 by 20 source at
    // width 100 fails, its height being 0.4.
    if (!(width >= 1 && height >= 1 && width <= kLargestSide && height <= kLargestSide))
        return {};
    return {int(width), int(height)};
}

// The total must not be zero; run() calls this only from inside its loop, where there is at least
// one image.
int ImageBatch::progressPercentage(int done, int total)
{
    return int(float(done) / float(total) * 100.0F);
}

QString ImageBatch::outputPath(const QString& source, const ImageBatchSettings& settings)
{
    const QDir folder(settings.outputFolder);
    // Only the last extension is dropped: "a.b.png" gives "a.b".
    const QString base = QFileInfo(source).completeBaseName();
    const QString extension = QLatin1Char('.') + settings.extension;
    QString candidate = folder.filePath(base + extension);
    // exists() follows links and is false for one whose target is gone, so the link itself is
    // tested too; otherwise its name would count as free.
    for (int attempt = 1; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++attempt) {
        const QString number = attempt == 1 ? QString() : QStringLiteral("-%1").arg(attempt);
        candidate = folder.filePath(base + settings.nameSuffix() + number + extension);
    }
    return candidate;
}

QString ImageBatch::processImage(const QString& source, QString* error) const
{
    ImageSource image(source);
    if (image.size().isEmpty()) {
        *error = image.errorString();
        return {};
    }
    const QSize size = outputSize(image.size(), m_settings.width, m_settings.convertOnly);
    if (!size.isValid()) {
        *error
            = QStringLiteral("At a width of %1 pixels the picture would be below one pixel or beyond %2 pixels a side")
                  .arg(double(m_settings.width))
                  .arg(kLargestSide);
        return {};
    }
    const QImage pixels = image.image(size);
    if (pixels.isNull()) {
        *error = image.errorString();
        return {};
    }
    // Looked up just before writing, when the outputs of earlier images are already on disk, so
    // two sources with the same base name from different folders get different names.
    const QString output = outputPath(source, m_settings);
    return write(redrawImage(pixels, size.width(), size.height()), output, error) ? output : QString();
}

bool ImageBatch::write(const QImage& image, const QString& path, QString* error) const
{
    if (m_settings.webp) {
        const QByteArray bytes = WebPEncoder::encode(image, m_settings.quality * 100.0F, error);
        if (!bytes.isEmpty()) {
            QFile file(path);
            // NewOnly refuses a file that has appeared since the free name was chosen, instead of
            // overwriting it.
            if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                *error = file.errorString();
            else if (file.write(bytes) != bytes.size() || !file.flush()) {
                *error = file.errorString();
                // Takes away the partly written file. The reason is read first, because remove()
                // resets the file's error.
                file.remove();
            }
        }
        // Success is judged by the reason alone, so *error must be empty on entry; run() passes a
        // fresh string for each image.
        if (error->isEmpty())
            return true;
        printDiagnostic(QStringLiteral("Failed to encode WebP: ") + *error);
        return false;
    }
    // The data goes to a temporary file that takes the final name only on commit(), so the early
    // returns below leave no partial output.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    QImageWriter writer(&file, m_settings.writerFormat);
    const bool jpeg = m_settings.writerFormat == "jpeg";
    // Quality is held as a fraction, so 0.85 becomes 85; rounding keeps a product just under a
    // whole number from losing a point. PNG and TIFF keep the writer's default.
    if (jpeg)
        writer.setQuality(qBound(0, int(std::lround(m_settings.quality * 100.0F)), 100));
    // JPEG keeps no transparency: what the writer would keep of a transparent pixel is the colour it
    // happens to hold, which no one was meant to see.
    if (!writer.write(jpeg ? onWhite(image) : image)) {
        *error = writer.errorString();
        return false;
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}
