#include "PoofLayer.h"

#include "grid/layers/KeyedAnimator.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QRadialGradient>

#include <array>
#include <cmath>

namespace {

const QString kAnimationKey = QStringLiteral("poof");
// Above everything the grid draws.
constexpr qreal kZValue = 1000;

struct Cloud
{
    // In units of the layer's half side, from its centre; the radius likewise.
    QPointF centre;
    qreal radius;
};

// A ring of clouds round a larger middle one, drifting outwards as the puff swells.
constexpr std::array<Cloud, 7> kClouds {{
    {{0, 0}, 0.55},
    {{-0.45, -0.2}, 0.42},
    {{0.45, -0.25}, 0.44},
    {{-0.35, 0.35}, 0.4},
    {{0.38, 0.32}, 0.42},
    {{0.02, -0.5}, 0.38},
    {{0, 0.5}, 0.36},
}};

} // namespace

PoofLayer* PoofLayer::show(QGraphicsScene* scene, const QPointF& centre, const QSizeF& size)
{
    auto* poof = new PoofLayer;
    poof->setName(kLayerName);
    poof->setIgnoreHitTest(true);
    poof->setZValue(kZValue);
    poof->setFrame(QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size));
    scene->addItem(poof);
    KeyedAnimator::Animation animation;
    animation.duration = kDuration;
    animation.easing = QEasingCurve(QEasingCurve::OutCubic);
    animation.step = [poof](qreal progress) {
        poof->setProgress(progress);
    };
    animation.completion = [poof] {
        poof->setHidden(true);
        poof->deleteLater();
    };
    KeyedAnimator::shared().start(poof, kAnimationKey, std::move(animation));
    return poof;
}

void PoofLayer::setProgress(qreal progress)
{
    m_progress = progress;
    update();
}

void PoofLayer::paintLayer(QPainter* painter)
{
    const QPointF middle = boundingRect().center();
    const qreal half = qMin(size().width(), size().height()) / 2;
    // Swells from two thirds of the icon to a little more than it; fades out after the first third.
    const qreal spread = 0.65 + 0.6 * m_progress;
    const qreal alpha = m_progress < 0.35 ? 1.0 : 1.0 - (m_progress - 0.35) / 0.65;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    // The grey rims first and the light insides over them, so that only the puff's outline is grey
    // and it shows on light and dark panels alike.
    const auto drawClouds = [&](qreal scale, const QColor& inner, const QColor& outer) {
        for (const Cloud& cloud : kClouds) {
            const QPointF centre = middle + cloud.centre * half * spread;
            const qreal radius = cloud.radius * half * spread * scale;
            QRadialGradient gradient(centre, radius, centre - QPointF(radius * 0.3, radius * 0.3));
            gradient.setColorAt(0, inner);
            gradient.setColorAt(0.8, outer);
            gradient.setColorAt(1, QColor(outer.red(), outer.green(), outer.blue(), 0));
            painter->setBrush(gradient);
            painter->drawEllipse(centre, radius, radius);
        }
    };
    drawClouds(1.0, QColor(176, 179, 188, int(230 * alpha)), QColor(150, 153, 162, int(210 * alpha)));
    drawClouds(0.86, QColor(253, 253, 254, int(255 * alpha)), QColor(222, 224, 229, int(250 * alpha)));
    painter->restore();
}
