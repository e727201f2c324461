#pragma once

#include "platform/os/HttpOperation.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

// The icon of one catalogue row, loaded from its address. Every catalogue fetch makes new rows, so the
// icons a loader has got are kept for the rest of the run, by address: each icon is requested once.
// A failed load (no address, no answer, an error status, a body that is no image) leaves the image
// null and says nothing; the row keeps its fallback. Main thread only.
class ImageLoader : public QObject
{
    Q_OBJECT
public:
    // Starts loading at once; the empty string, or anything that is no http or https address, loads
    // nothing.
    explicit ImageLoader(const QString& urlString, QObject* parent = nullptr);
    ~ImageLoader() override;

    const QImage& image() const { return m_image; }
    // Starts one load, in place of (and cancelling) the load in flight.
    void loadFromURLString(const QString& urlString);

    // Forgets the kept icons, so that the next loads ask the server again.
    static void clearCache();

signals:
    void imageChanged();

private:
    void setImage(const QImage& image);

    QImage m_image;
    QPointer<HttpOperation> m_operation;
};
