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
    {{0, 0}, 0.42},
    {{-0.42, -0.18}, 0.3},
    {{0.4, -0.22}, 0.32},
    {{-0.3, 0.32}, 0.28},
    {{0.32, 0.3}, 0.3},
    {{0.02, -0.45}, 0.26},
    {{0, 0.46}, 0.24},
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
    // Swells from half its size to a little more than the icon; fades out over the second half.
    const qreal spread = 0.5 + 0.7 * m_progress;
    const qreal alpha = m_progress < 0.4 ? 1.0 : 1.0 - (m_progress - 0.4) / 0.6;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    for (const Cloud& cloud : kClouds) {
        const QPointF centre = middle + cloud.centre * half * spread * 1.3;
        const qreal radius = cloud.radius * half * spread;
        QRadialGradient gradient(centre - QPointF(radius * 0.3, radius * 0.3), radius * 1.3);
        gradient.setColorAt(0, QColor(255, 255, 255, int(235 * alpha)));
        gradient.setColorAt(0.6, QColor(214, 216, 222, int(215 * alpha)));
        gradient.setColorAt(1, QColor(150, 152, 160, 0));
        painter->setBrush(gradient);
        painter->drawEllipse(centre, radius, radius);
    }
    painter->restore();
}
