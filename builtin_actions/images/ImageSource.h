#pragma once

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSize>
#include <QString>

#include <memory>

// One source image, opened by reference: its size comes from the file's header, and its pixels are
// read only by image(). The size and the pixels are as the image is meant to be seen: a camera's
// portrait photo, stored sideways with an orientation tag, is upright here, so that the width rule
// applies to the width the user sees. HEIF files, which Qt cannot read, are decoded whole by
// libheif when opened. Only an ordinary file of a bounded size is read: a named pipe would hold the
// run until a writer comes, and a device such as /dev/zero never ends.
class ImageSource
{
public:
    explicit ImageSource(const QString& path);

    // Invalid when the file holds no readable image.
    QSize size() const { return m_size; }
    // The pixels, at the given size when the reader can decode straight to it (a JPEG decoded at a
    // fraction of its size is much faster), else at the image's own size; null when unreadable. A
    // picture beyond the application's decoding limit, as read or as wanted, and a JPEG or GIF file
    // that ends before its picture does are refused before anything is decoded: their decoders would
    // make up the missing rest.
    QImage image(const QSize& wanted);
    // Why the image is unreadable, in words for the user.
    QString errorString() const { return m_error; }

private:
    // Whether the file runs to the end of its picture. Only the JPEG and GIF decoders need asking:
    // the others fail on a file cut short.
    bool holdsWholePicture() const;
    // A name that opens the file already open again, whatever has taken its place meanwhile.
    QString openFileName() const;

    std::unique_ptr<QFile> m_file;
    QImageReader m_reader;
    QImage m_decoded;
    QSize m_size;
    QString m_error;
};
