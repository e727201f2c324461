#include "ImageSource.h"

#include "builtin_actions/images/GifCompleteness.h"
#include "builtin_actions/images/HeifDecoder.h"
#include "builtin_actions/images/JpegCompleteness.h"
#include "platform/widgets/ImageDecodingLimit.h"

#include <QFile>
#include <QFileInfo>

namespace {

QString tooLargeText(const QSize& size, QImage::Format format)
{
    return QStringLiteral("The picture is too large: %1 x %2 pixels, more than %3 megapixels")
        .arg(size.width())
        .arg(size.height())
        .arg(ImageDecodingLimit::megapixels(format));
}

} // namespace

ImageSource::ImageSource(const QString& path)
    : m_path(path)
{
    if (const QFileInfo info(path); info.exists() && !info.isFile()) {
        QFile source(path);
        if (source.open(QIODevice::ReadOnly))
            m_buffered.setData(source.readAll());
        m_buffered.open(QIODevice::ReadOnly);
        m_reader.setDevice(&m_buffered);
    } else {
        m_reader.setFileName(path);
    }
    m_reader.setAutoTransform(true);
    if (m_reader.canRead()) {
        m_size = m_reader.size();
        if (m_size.isValid() && m_reader.transformation().testFlag(QImageIOHandler::TransformationRotate90))
            m_size.transpose();
        return;
    }
    // A pipe read whole cannot be read again from its name.
    if (m_buffered.isOpen()) {
        m_error = m_reader.errorString();
        return;
    }
    m_decoded = HeifDecoder::decode(path, &m_error);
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
    QBuffer buffered;
    QFile file(m_path);
    QIODevice& device = m_buffered.isOpen() ? static_cast<QIODevice&>(buffered) : file;
    if (m_buffered.isOpen())
        buffered.setData(m_buffered.data());
    if (!device.open(QIODevice::ReadOnly))
        return false;
    return format == "jpeg" ? JpegCompleteness::reachesEndOfImage(device) : GifCompleteness::holdsFirstPicture(device);
}
