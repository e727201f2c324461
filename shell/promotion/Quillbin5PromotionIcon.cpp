/*
 * Paints a pulsing radial glow and, over it, a picture composed on a separate transparent canvas
 * from a shadow, the artwork and the sparkles. makeArtwork() prepares the artwork and shadow
 * images ahead of time, so a frame only combines them. Time is read from a steady clock at each
 * paint, not counted in timer ticks, so late or skipped frames do not slow the motion. The timer
 * merely asks for repaints, and updateTimer() decides whether it runs.
 */
#include "Quillbin5PromotionIcon.h"

#include "platform/os/ResourceLocations.h"
#include "shell/promotion/PromotionIconSparkles.h"
#include "shell/promotion/ReducedMotion.h"

#include <QIcon>
#include <QPainter>
#include <QRadialGradient>

#include <cmath>
#include <numbers>
#include <utility>

namespace {

constexpr int kArtworkSide = 132;
constexpr int kShadowBlur = 12;
constexpr int kShadowOffset = 8;
// Room around the artwork for its shadow, on the canvas they share with the sparkles.
constexpr int kCanvasMargin = kShadowBlur + kShadowOffset;
// 132 plus a margin of 12 + 8 = 20 on each side gives 172.
constexpr int kCanvasSide = kArtworkSide + 2 * kCanvasMargin;

} // namespace

Quillbin5PromotionIcon::Quillbin5PromotionIcon(const QColor& purple, bool dark, QWidget* parent)
    : QWidget(parent)
    , m_purple(purple)
    , m_dark(dark)
    , m_animationStart(std::chrono::steady_clock::now())
    , m_reducedMotion(new ReducedMotion(this))
{
    setObjectName(QStringLiteral("Quillbin5PromotionIcon"));
    // The glow reaches far beyond the artwork, so clicks have to pass through to whatever it
    // overlaps.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(kSide, kSide);
    m_timer.setInterval(std::chrono::milliseconds(1000 / 30));
    connect(&m_timer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    connect(m_reducedMotion, &ReducedMotion::changed, this, [this] {
        updateTimer();
        update();
    });
    makeArtwork();
}

double Quillbin5PromotionIcon::pulse(double elapsed)
{
    // The cosine starts at 1, so the pulse starts at 0 and turns smoothly at both ends; at 1.2
    // seconds it is 0.5.
    return (1 - std::cos(2 * std::numbers::pi * elapsed / 4.8)) * 0.5;
}

double Quillbin5PromotionIcon::glowScale(double pulse)
{
    return 0.94 + 0.12 * pulse;
}

double Quillbin5PromotionIcon::glowOpacity(double pulse, bool dark)
{
    // Runs from 0.45 to 0.8 in the dark appearance and from 0.5 to 0.85 in the light one.
    return (dark ? 0.45 : 0.5) + 0.35 * pulse;
}

void Quillbin5PromotionIcon::setDark(bool dark)
{
    // exchange() stores the new value and returns the old one. An unchanged appearance skips the
    // costly rebuild of the images.
    if (std::exchange(m_dark, dark) == dark)
        return;
    makeArtwork();
    update();
}

void Quillbin5PromotionIcon::makeArtwork()
{
    const qreal scale = devicePixelRatioF();
    const QSize pixels = QSize(kArtworkSide, kArtworkSide) * scale;
    m_artwork = QIcon(ResourceLocations::resourcePath(QStringLiteral("app.svg"))).pixmap(pixels).toImage();
    m_artwork.setDevicePixelRatio(scale);

    QImage silhouette(kCanvasSide, kCanvasSide, QImage::Format_ARGB32_Premultiplied);
    silhouette.fill(Qt::transparent);
    QPainter painter(&silhouette);
    painter.drawImage(QRectF(kCanvasMargin, kCanvasMargin + kShadowOffset, kArtworkSide, kArtworkSide), m_artwork);
    // SourceIn keeps the artwork's transparency but replaces its colours, leaving a flat black
    // silhouette. It is fainter in the light appearance (alpha 31 against 64).
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(silhouette.rect(), QColor(0, 0, 0, m_dark ? 64 : 31));
    painter.end();
    // Shrunk and grown back smoothly: a soft edge of about the blur's radius.
    constexpr int kShrunk = kCanvasSide / (kShadowBlur / 2);
    // 172 / 6 gives 28 pixels in whole numbers, so each small pixel averages about six of the
    // canvas, and enlarging spreads it out again.
    m_shadow = silhouette.scaled(kShrunk, kShrunk, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                   .scaled(kCanvasSide, kCanvasSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void Quillbin5PromotionIcon::paintEvent(QPaintEvent*)
{
    const bool still = m_reducedMotion->isOn();
    // At the still moment of 0.8 seconds the band stands at -62, which leaves three sparkles
    // partly lit, so the still picture is not bare.
    const double elapsed = still
        ? kStillElapsed
        : std::chrono::duration<double>(std::chrono::steady_clock::now() - m_animationStart).count();
    const double shown = still ? kStillPulse : pulse(elapsed);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF centre = QRectF(rect()).center();

    painter.save();
    painter.translate(centre);
    painter.scale(glowScale(shown), glowScale(shown));
    painter.setOpacity(glowOpacity(shown, m_dark));
    QRadialGradient glow(QPointF(0, 0), kSide / 2.0);
    // The last stop is fully transparent, so the disc fades out without a visible rim.
    for (const auto& [position, opacity] : {std::pair {0.0, 1.0}, {0.25, 0.6}, {0.55, 0.25}, {0.8, 0.07}, {1.0, 0.0}}) {
        QColor stop = m_purple;
        stop.setAlphaF(float(opacity));
        glow.setColorAt(position, stop);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(QPointF(0, 0), kSide / 2.0, kSide / 2.0);
    painter.restore();

    // The soft-light sparkles blend with the artwork alone, not with the glow behind it.
    const qreal scale = devicePixelRatioF();
    QImage canvas(QSize(kCanvasSide, kCanvasSide) * scale, QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(scale);
    canvas.fill(Qt::transparent);
    QPainter group(&canvas);
    group.setRenderHint(QPainter::Antialiasing);
    group.setRenderHint(QPainter::SmoothPixmapTransform);
    group.drawImage(QRectF(0, 0, kCanvasSide, kCanvasSide), m_shadow);
    // From here the origin is the artwork's corner, which the sparkles' coordinates count from.
    // The shadow covers the whole canvas and is drawn before the shift.
    group.translate(kCanvasMargin, kCanvasMargin);
    group.drawImage(QRectF(0, 0, kArtworkSide, kArtworkSide), m_artwork);
    PromotionIconSparkles::paint(group, elapsed);
    group.end();
    painter.drawImage(QRectF(centre.x() - kCanvasSide / 2.0, centre.y() - kCanvasSide / 2.0, kCanvasSide, kCanvasSide),
                      canvas);
}

void Quillbin5PromotionIcon::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updateTimer();
}

void Quillbin5PromotionIcon::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    updateTimer();
}

void Quillbin5PromotionIcon::updateTimer()
{
    // Qt has already updated isVisible() when it sends the show and hide events, so one test
    // serves both of them and a change of the motion setting.
    if (isVisible() && !m_reducedMotion->isOn())
        m_timer.start();
    else
        m_timer.stop();
}
