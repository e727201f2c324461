#include "ImageSource.h"

#include "builtin_actions/images/HeifDecoder.h"

#include <QFile>
#include <QFileInfo>

ImageSource::ImageSource(const QString& path)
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
