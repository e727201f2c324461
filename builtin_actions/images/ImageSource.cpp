#include "ImageSource.h"

#include "builtin_actions/images/GifCompleteness.h"
#include "builtin_actions/images/HeifDecoder.h"
#include "builtin_actions/images/JpegCompleteness.h"
#include "platform/core/RegularFile.h"
#include "platform/gui/ImageDecodingLimit.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Far above any photograph or scan, whose pixels the decoding limit bounds anyway; below what a file
// grown without end, or a sparse one, would take to read through for the completeness checks.
constexpr qint64 kLargestFileMegabytes = 1024;

QString tooLargeText(const QSize& size, QImage::Format format)
{
    return QStringLiteral("The picture is too large: %1 x %2 pixels, more than %3 megapixels")
        .arg(size.width())
        .arg(size.height())
        .arg(ImageDecodingLimit::megapixels(format));
}

} // namespace

ImageSource::ImageSource(const QString& path)
    : m_file(RegularFile::openForReading(path))
{
    if (!m_file) {
        m_error = !QFileInfo::exists(path)      ? QStringLiteral("File not found")
            : !RegularFile::isRegularFile(path) ? QStringLiteral("It is not a regular file")
                                                : QStringLiteral("The file could not be opened");
        return;
    }
    if (m_file->size() > kLargestFileMegabytes * 1024 * 1024) {
        m_error = QStringLiteral("The file is larger than %1 MB").arg(kLargestFileMegabytes);
        m_file.reset();
        return;
    }
    m_reader.setDevice(m_file.get());
    m_reader.setAutoTransform(true);
    if (m_reader.canRead()) {
        m_size = m_reader.size();
        if (m_size.isValid() && m_reader.transformation().testFlag(QImageIOHandler::TransformationRotate90))
            m_size.transpose();
        return;
    }
    m_decoded = HeifDecoder::decode(openFileName(), &m_error);
    if (m_decoded.isNull() && m_error.isEmpty())
        m_error = m_reader.errorString();
    m_size = m_decoded.size();
}

QImage ImageSource::image(const QSize& wanted)
{
    if (!m_decoded.isNull() || !m_size.isValid())
        return m_decoded;
    const bool scaled = wanted.isValid() && wanted != m_size;
    // Only the JPEG decoder makes a smaller picture straight away, at a half, a quarter or an eighth
    // of the size, the smallest of them not below the size wanted. Every other reader decodes the
    // whole picture first, even where it offers to scale.
    const QSize decoded = scaled && m_reader.format() == "jpeg" ? (wanted * 2).boundedTo(m_size) : m_size;
    const QImage::Format format = m_reader.imageFormat();
    for (const QSize& pixels : {decoded, scaled ? wanted : m_size}) {
        if (!ImageDecodingLimit::admits(pixels, format)) {
            m_error = tooLargeText(pixels, format);
            return {};
        }
    }
    if (!holdsWholePicture()) {
        m_error = QStringLiteral("The file ends before its picture does");
        return {};
    }
    if (scaled) {
        // The reader scales before it turns the image upright.
        QSize stored = wanted;
        if (m_reader.transformation().testFlag(QImageIOHandler::TransformationRotate90))
            stored.transpose();
        m_reader.setScaledSize(stored);
    }
    QImage image = m_reader.read();
    if (image.isNull())
        m_error = m_reader.errorString();
    return image;
}

bool ImageSource::holdsWholePicture() const
{
    const QByteArray format = m_reader.format();
    if (format != "jpeg" && format != "gif")
        return true;
    // Read apart from the reader, which stands after the header.
    QFile file(openFileName());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return format == "jpeg" ? JpegCompleteness::reachesEndOfImage(file) : GifCompleteness::holdsFirstPicture(file);
}

QString ImageSource::openFileName() const
{
    return QStringLiteral("/proc/self/fd/%1").arg(m_file->handle());
}
