/*
 * Draws one frame of the tray item from the animation's current state. render paints the tray
 * artwork, clears a slot in it and fills that with the bar, the stripes or the arrow; for a
 * success or failure it moves the exit image and the arrow through the slot and then redraws the
 * tray's edges over them. Later steps erase or cover what earlier ones left, so their order
 * matters. Coordinates are points counted upwards from the bottom-left corner, which UpPainter
 * turns into Qt's, and picture keeps the artwork for all renderers.
 */
#include "StatusItemRenderer.h"

#include "StatusItemAnimation.h"
#include "engine/catalogue/ResourceImages.h"
#include "platform/gui/ImageHelpers.h"

#include <QHash>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Sides of the square artwork, in points.
constexpr int kIconSide = 19;
constexpr int kExitSide = 13;
constexpr int kArrowSide = 9;
constexpr int kStripesSide = 11;
// The slot's left edge; with the full width of 13 the bar's middle lies at 12.5, the centre used
// for the arrow and the exit images.
constexpr double kBarLeft = 6;
constexpr double kBarBottom = 5;
constexpr double kFullBarWidth = 13;
constexpr double kHighlightRadius = 4;

// Positions and sizes in points that differ between the two layouts. The one for scales above 1
// uses half points, which are whole pixels at scale 2; the other keeps to whole points.
struct Metrics
{
    QPointF iconOrigin;
    double slotWidth;
    double slotHeight;
    double barHeight;
    // Height of the arrow's bottom edge when the animation value is 0.
    double arrowBase;
    // How far the exit image's bottom edge lies below the animation value: at 11 with an offset of
    // 4 it stands at 7.
    double successOffset;
    double failOffset;
    double bottomStrip;
    double topLowering;
    double topBand;
};

constexpr Metrics kRetina {{2.5, 2.5}, 12, 10, 11.5, 6.5, 3.0, 3.5, 2.5, 0.5, 3.5};
constexpr Metrics kStandard {{3.0, 2.0}, 13, 9, 11.0, 6.0, 4.0, 4.0, 3.0, 1.0, 4.0};

enum class Compositing {
    Over,
    Copy,
};

// Painting in points from the bottom-left corner of a picture `height` points high.
class UpPainter
{
public:
    UpPainter(QImage& target, double height, double opacity)
        : m_painter(&target)
        , m_height(height)
        , m_opacity(opacity)
    {
        m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
    }

    QRectF toQt(const QRectF& rect) const
    {
        // In a picture 22 points high, a rectangle at 5 that is 10 high starts 7 points below the
        // top.
        return {rect.x(), m_height - rect.y() - rect.height(), rect.width(), rect.height()};
    }
    static QSizeF pointSize(const QImage& image) { return image.deviceIndependentSize(); }

    void clear(const QRectF& rect)
    {
        m_painter.setCompositionMode(QPainter::CompositionMode_Clear);
        m_painter.fillRect(toQt(rect), Qt::transparent);
        m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    void fill(const QRectF& rect, const QColor& color) { m_painter.fillRect(toQt(rect), color); }
    void draw(const QImage& image, const QPointF& at)
    {
        drawPart(image, QRectF(QPointF(0, 0), pointSize(image)), at, Compositing::Over);
    }
    // Draws the part of the image (in its own points, from its bottom-left corner) with its bottom-left
    // corner at `at`.
    void drawPart(const QImage& image, const QRectF& part, const QPointF& at, Compositing compositing)
    {
        if (image.isNull())
            return;
        const QSizeF size = pointSize(image);
        const QRectF clipped = part.intersected(QRectF(QPointF(0, 0), size));
        if (clipped.isEmpty())
            return;
        const qreal ratio = image.devicePixelRatio();
        // The source is in pixels from the top: for the lowest 2.5 points of a 19-point image at
        // ratio 2 it starts at row 33 and is 5 rows high.
        const QRectF source(clipped.x() * ratio, (size.height() - clipped.y() - clipped.height()) * ratio,
                            clipped.width() * ratio, clipped.height() * ratio);
        // What clipping took off the left or bottom moves the target by as much, so a part that
        // starts at -1 is drawn one point further right and the rest stays in place.
        const QRectF target(at.x() + clipped.x() - part.x(), at.y() + clipped.y() - part.y(), clipped.width(),
                            clipped.height());
        // Copying replaces what was there by the image at the drawing's opacity; QPainter would blend
        // the two instead, so the place is cleared and the image drawn over it.
        if (compositing == Compositing::Copy)
            clear(target);
        // Set for the image alone: clear must erase fully, and fill's colour carries its own
        // alpha.
        m_painter.setOpacity(m_opacity);
        m_painter.drawImage(toQt(target), image, source);
        m_painter.setOpacity(1.0);
    }

private:
    QPainter m_painter;
    double m_height;
    double m_opacity;
};

} // namespace

StatusItemRenderer::StatusItemRenderer(bool dark, qreal scale)
    : m_dark(dark)
    , m_retina(scale > 1)
    , m_scale(scale)
{
}

QImage StatusItemRenderer::picture(const char* role, int side) const
{
    // Every frame of an animation makes a renderer: each picture is drawn once per appearance and
    // size, when a frame first shows it.
    static QHash<QString, QImage> drawn;
    const QString name = QLatin1String(role) + (m_dark ? QLatin1String("-i") : QLatin1String());
    const int pixels = int(std::lround(side * m_scale));
    // The scale is in the key because the cached image carries it: 9 points make 9 pixels at scale
    // 1 and at 1.05 alike.
    const QString key = name + QLatin1Char('@') + QString::number(pixels) + QLatin1Char('/') + QString::number(m_scale);
    if (const auto found = drawn.constFind(key); found != drawn.constEnd())
        return *found;
    QImage image = ResourceImages::imageNamed(name, pixels);
    image.setDevicePixelRatio(m_scale);
    // A null image is kept as well, and drawPart skips it.
    drawn.insert(key, image);
    return image;
}

QImage StatusItemRenderer::render(const StatusItemAnimation& animation, int height, bool highlighted) const
{
    // A scale such as 1.25 takes the kRetina layout too.
    const Metrics& m = m_retina ? kRetina : kStandard;
    const double value = animation.currentAnimationValue();
    const StatusItemAnimationKind kind = animation.currentAnimation();
    const bool exiting = kind == StatusItemAnimationKind::Success || kind == StatusItemAnimationKind::Fail;

    // Rounded up so that a fractional scale loses no edge: 22 points at 1.25 are 27.5 pixels, made
    // 28.
    QImage image(QSize(int(std::ceil(kWidth * m_scale)), int(std::ceil(height * m_scale))),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(m_scale);
    image.fill(Qt::transparent);
    UpPainter painter(image, height, m_dark ? 0.9 : 1.0);

    const QImage statusIcon = picture("statusitem", kIconSide);
    const QImage arrow = picture("statusitem-arrow", kArrowSide);
    painter.draw(statusIcon, m.iconOrigin);
    // Outside the ProgressBar kind the value measures something else, so the bar stays full behind
    // a rising exit image.
    const double progressWidth = kind == StatusItemAnimationKind::ProgressBar ? value : 100;
    painter.clear({kBarLeft, kBarBottom, m.slotWidth, m.slotHeight});

    auto arrowX = [&](const QImage& arrow) {
        const double x = 12.5 - UpPainter::pointSize(arrow).width() / 2;
        return m_retina ? x : std::floor(x);
    };
    if (animation.showProgressBarAnimation() && !animation.animatingShowArrow()) {
        const QColor ink = m_dark ? QColor::fromRgbF(1, 1, 1, 0.9) : QColor::fromRgbF(0, 0, 0, 0.65);
        // Rounded up to whole points: 50 gives 6.5, drawn as 7, and the smallest progress above 0
        // shows one point.
        painter.fill({kBarLeft, kBarBottom, std::ceil(progressWidth / 100 * kFullBarWidth), m.barHeight}, ink);
    } else if (animation.showIndeterminateProgressBarAnimation() && !animation.animatingShowArrow()) {
        // The stripes are one period wide; tiled, a window sliding over them one point per tick loops.
        const QImage stripes = ImageHelpers::repeatImage(picture("statusitem-indeterminate", kStripesSide),
                                                         int(std::lround(100 * m_scale)));
        painter.clear({kBarLeft, kBarBottom, m.slotWidth, m.barHeight});
        // The values 0 to 10 move the window's left edge from 10 down to 0, so the pattern appears
        // to travel right; the next position would equal the first.
        painter.drawPart(stripes, {10 - value, 0, kFullBarWidth, m.barHeight}, {kBarLeft, kBarBottom},
                         Compositing::Over);
    } else {
        painter.draw(arrow, {arrowX(arrow), value + m.arrowBase});
    }

    if (exiting) {
        const bool success = kind == StatusItemAnimationKind::Success;
        const QImage exitImage = picture(success ? "statusitem-success" : "statusitem-fail", kExitSide);
        const double offset = success ? m.successOffset : m.failOffset;
        // Removes the bar or stripes from below as the image rises, but no higher than the slot.
        painter.clear({kBarLeft, kBarBottom, kFullBarWidth, std::min(value, m.slotHeight)});
        double y = value - offset;
        // Holds the image at the height for 10 during the last step of the rise and the wait after
        // it. Once the target is 22 the image moves on.
        if (m_retina && animation.targetAnimationValue() == 11 && value > 10)
            y = 10 - offset;
        const double centred = 12.5 - UpPainter::pointSize(exitImage).width() / 2;
        const double x = m_retina ? std::floor(centred) + (success ? 0 : 0.5) : std::ceil(centred);
        painter.draw(exitImage, {x, y});
        // The arrow follows 15 points below the value: at 11 its bottom is at -4, still hidden,
        // and at 22 it is at 7, close to arrowBase.
        painter.draw(arrow, {arrowX(arrow), value - 15});
        // The tray's edges are drawn again over whatever passes through them, so the images seem to
        // go in behind the tray and out through its top.
        painter.drawPart(statusIcon, {0, 0, kWidth, m.bottomStrip}, m.iconOrigin, Compositing::Copy);
        // The height of 17 reaches past the artwork; drawPart cuts it to the 5 points above 14
        // when the icon is 19 high.
        painter.drawPart(statusIcon, {0, 14, kWidth, 17},
                         {m.iconOrigin.x(), UpPainter::pointSize(statusIcon).height() - m.topLowering},
                         Compositing::Copy);
        // Wipes what still hangs out below the tray, up to 3 points.
        painter.clear({0, -8, kWidth, 11});
    }
    // Done for every kind of frame and after all drawing, so that nothing shows above the tray: at
    // height 22 it clears from 19.5 up, or from 19 in the kStandard layout.
    painter.clear({0, height - m.topBand + 1, kWidth, m.topBand + 7});
    return highlighted ? withHighlight(image) : image;
}

QImage StatusItemRenderer::withHighlight(const QImage& item) const
{
    // The item's drawing clears parts of its picture, so the plate goes under the finished picture.
    QImage plated(item.size(), QImage::Format_ARGB32_Premultiplied);
    // Must equal the item's own ratio, so that the item lands on the plate pixel for pixel.
    plated.setDevicePixelRatio(m_scale);
    plated.fill(Qt::transparent);
    QPainter painter(&plated);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_dark ? QColor::fromRgbF(1, 1, 1, 0.25) : QColor::fromRgbF(0, 0, 0, 0.18));
    painter.drawRoundedRect(QRectF(QPointF(0, 0), item.deviceIndependentSize()), kHighlightRadius, kHighlightRadius);
    painter.drawImage(QPointF(0, 0), item);
    return plated;
}
