#include "ImageSource.h"

#include "builtin_actions/images/HeifDecoder.h"

ImageSource::ImageSource(const QString& path)
    : m_reader(path)
{
    m_reader.setAutoTransform(true);
    if (m_reader.canRead()) {
        m_size = m_reader.size();
        if (m_size.isValid() && m_reader.transformation().testFlag(QImageIOHandler::TransformationRotate90))
            m_size.transpose();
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
    if (wanted.isValid() && wanted != m_size) {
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
