#pragma once

#include "grid/layers/Layer.h"

#include <chrono>

// The puff of smoke where a removed icon stood: a cluster of soft grey clouds that swells and fades
// out, then deletes itself. It lies over the whole scene, so the rebuild that follows the removal
// does not cut it short.
class PoofLayer : public Layer
{
    Q_OBJECT

public:
    static inline const QString kLayerName = QStringLiteral("Poof");
    static constexpr std::chrono::milliseconds kDuration {450};

    // Centred on centre (scene coordinates), as large as size.
    static PoofLayer* show(QGraphicsScene* scene, const QPointF& centre, const QSizeF& size);

protected:
    void paintLayer(QPainter* painter) override;

private:
    PoofLayer() = default;
    void setProgress(qreal progress);

    qreal m_progress = 0;
};
