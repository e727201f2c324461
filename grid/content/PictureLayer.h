#pragma once

#include "grid/layers/Layer.h"

// A layer that shows one of the grid's pictures at its picture size, centred in its bounds: the
// toolbar's separators and, through LayerButton, its buttons.
class PictureLayer : public Layer
{
    Q_OBJECT

public:
    PictureLayer(const QString& pictureName, bool dark, const QSizeF& pictureSize, QGraphicsItem* parent = nullptr);

    QString pictureName() const { return m_pictureName; }
    void setPictureName(const QString& pictureName);
    QSizeF pictureSize() const { return m_pictureSize; }

protected:
    void paintLayer(QPainter* painter) override;
    void prepareLayerPainting() override;

private:
    // The side of the square the picture is drawn in.
    qreal pictureSide() const;

    QString m_pictureName;
    bool m_dark;
    QSizeF m_pictureSize;
};
