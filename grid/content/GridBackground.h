#pragma once

#include "grid/geometry/BackgroundGeometry.h"
#include "grid/layers/Layer.h"

#include <QImage>

// The grid's translucent panel, drawn from nine pictures ("grid-tl" ... "grid-br"), the arrow
// ("grid-top-arrow") that points at the tray item (up from a top panel, down at a bottom one) and
// the strip under the toolbar ("grid-tm-shadow", "grid-tm-pinned" in the pinned grid). The pictures'
// transparent margins hold the panel's shadow. The open and close animation scales and fades this
// layer about its anchor under the tray item. The open panel is drawn once into a picture at the
// layer's size and the screen's scale, which every frame then shows whole: stretching the nine
// pictures at every frame cost more than all the icons. The picture is made again when the size,
// the arrow's place, the kind of grid or the scale changes; it goes when the layer hides or the grid
// closes, and with the layer, which a change of appearance replaces.
class GridBackground : public Layer
{
    Q_OBJECT

public:
    // The arrow's picture: the panel's top edge with its shadow margin, and the arrow rising from it.
    static constexpr QSizeF kArrowPictureSize {46, 50};

    explicit GridBackground(bool dark, QGraphicsItem* parent = nullptr);

    void setIsSecondaryGrid(bool secondary);
    // Where the tray item and the window stand; the layer works out what goes where for its size,
    // again whenever that changes (as it does step by step while the window resizes).
    void setGeometryInput(const BackgroundGeometry::Input& input);
    // In the layer's own geometry space (origin bottom-left, y up).
    const BackgroundGeometry& geometry() const { return m_geometry; }
    // For a grid that closes by hiding its window rather than this layer: a closed grid holds no
    // picture as large as its window.
    void dropPicture() { m_picture = QImage(); }
    // Starts decoding the pictures the main grid's panel in that appearance is drawn from, on a thread
    // of their own, ahead of its first paint.
    static void decodePicturesAhead(bool dark);

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    void paintLayer(QPainter* painter) override;
    void sizeChanged() override;

private:
    void placeParts();
    // The height of the window the layer is shown in, in the layer's own points.
    qreal windowHeight() const;
    // Down to shownHeight of the layer's own height.
    void paintPanel(QPainter* painter, qreal shownHeight) const;

    bool m_dark;
    bool m_isSecondaryGrid = false;
    BackgroundGeometry::Input m_input;
    BackgroundGeometry m_geometry;
    QSizeF m_placedSize;
    QImage m_picture;
};
