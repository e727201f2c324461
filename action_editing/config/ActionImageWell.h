#pragma once

#include <QImage>
#include <QLabel>

class QMimeData;

// The icon well of the configuration window: shows the grid action's icon and takes an image the
// user drops on it, as image data or as an image file.
class ActionImageWell : public QLabel
{
    Q_OBJECT

public:
    static constexpr int kSide = 96;

    explicit ActionImageWell(QWidget* parent = nullptr);

    // Null when the well is empty.
    const QImage& image() const { return m_image; }
    void setImage(const QImage& image);

    // The image a drop carries: its image data, else the first local file that reads as an image.
    static QImage imageFromMimeData(const QMimeData& mimeData);

signals:
    // The user dropped an image on the well; it shows it already.
    void iconUpdated();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QImage m_image;
};
