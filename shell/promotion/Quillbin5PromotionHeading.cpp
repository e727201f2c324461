/*
 * Measures and paints a two-part title with a pill below it. layout() derives all rectangles from
 * the font metrics, and both sizeHint() and paintEvent() call it, so the widget's fixed size and
 * its drawing agree. The fonts are set up in the constructor before the first measurement. The
 * appearance flag affects colours only, so switching it needs a repaint but no new size.
 */
#include "Quillbin5PromotionHeading.h"

#include "platform/os/ResourceLocations.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

const QString kWord = QStringLiteral("Quillbin");
const QString kDigit = QStringLiteral("5");
constexpr qreal kRowSpacing = 8;
constexpr qreal kColumnSpacing = 8;
// Room for the badge's shadow (blur 6, 3 down) below the pill and beside the row.
constexpr qreal kShadowRoom = 9;

QColor withOpacity(QColor color, qreal opacity)
{
    color.setAlphaF(float(opacity));
    return color;
}

} // namespace

struct Quillbin5PromotionHeading::Layout
{
    QRectF word;
    QRectF badge;
    QRectF pill;
    QSizeF size;
};

Quillbin5PromotionHeading::Quillbin5PromotionHeading(const QColor& periwinkle, bool dark, QWidget* parent)
    : QWidget(parent)
    , m_periwinkle(periwinkle)
    , m_dark(dark)
    , m_titleFont(makeHeadingFont())
{
    setObjectName(QStringLiteral("Quillbin5PromotionHeading"));
    setAccessibleName(tr("Quillbin 5 Now Available"));
    m_titleFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.85);
    m_pillFont = font();
    m_pillFont.setPixelSize(17);
    m_pillFont.setWeight(QFont::DemiBold);
    m_pillFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.3);
    // Must follow the font setup above: sizeHint() measures with both fonts, and the size is not
    // computed again later.
    setFixedSize(sizeHint());
}

QFont Quillbin5PromotionHeading::makeHeadingFont()
{
    static const QFont font = [] {
        const QString file
            = ResourceLocations::resourcePath(QStringLiteral("PromotionFonts/HankenGrotesk-ExtraBold.ttf"));
        // A missing file and a failed load both end as -1, which leads to an empty family list and
        // the fallback font. The static runs this once, and callers get a copy, so the
        // constructor's letter spacing does not leak into the shared font.
        const int id = file.isEmpty() ? -1 : QFontDatabase::addApplicationFont(file);
        const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        QFont heading = families.isEmpty() ? QFont() : QFont(families.constFirst());
        heading.setWeight(families.isEmpty() ? QFont::Black : QFont::ExtraBold);
        heading.setPixelSize(34);
        return heading;
    }();
    return font;
}

Quillbin5PromotionHeading::Layout Quillbin5PromotionHeading::layout() const
{
    const QFontMetricsF title(m_titleFont);
    const QFontMetricsF pill(m_pillFont);
    const QSizeF word(title.horizontalAdvance(kWord), title.height());
    const QSizeF badge(title.horizontalAdvance(kDigit) + 16, title.height() + 4);
    const qreal rowWidth = word.width() + kRowSpacing + badge.width();
    // The badge is 4 taller than the word, so it sets the row's height and the word sits 2 lower
    // than the badge's top.
    const qreal rowHeight = std::max(word.height(), badge.height());
    const QSizeF pillSize(pill.horizontalAdvance(tr("Now Available")) + 32, pill.height() + 12);
    // The wider of row and pill sets the width and the other is centred. With a row of 200 and a
    // pill of 150 the width is 218, the row starts at 9 and the pill at 34.
    const qreal width = std::max(rowWidth, pillSize.width()) + 2 * kShadowRoom;
    const qreal rowLeft = (width - rowWidth) / 2;
    Layout layout;
    layout.word = QRectF(QPointF(rowLeft, (rowHeight - word.height()) / 2), word);
    layout.badge = QRectF(QPointF(rowLeft + word.width() + kRowSpacing, (rowHeight - badge.height()) / 2), badge);
    layout.pill = QRectF(QPointF((width - pillSize.width()) / 2, rowHeight + kColumnSpacing), pillSize);
    layout.size = QSizeF(width, layout.pill.bottom() + kShadowRoom);
    return layout;
}

QSize Quillbin5PromotionHeading::sizeHint() const
{
    // toSize() rounds to the nearest whole number and may round down, so one pixel is added: 218.4
    // becomes 218, then 219.
    return layout().size.toSize() + QSize(1, 1);
}

void Quillbin5PromotionHeading::setDark(bool dark)
{
    m_dark = dark;
    update();
}

void Quillbin5PromotionHeading::paintEvent(QPaintEvent*)
{
    const Layout shape = layout();
    const QColor primary = m_dark ? Qt::white : Qt::black;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    painter.setFont(m_titleFont);
    painter.setPen(primary);
    painter.drawText(shape.word, Qt::AlignCenter, kWord);

    // The shadow: rings of the accent colour, fainter outwards, 3 pixels down.
    const qreal shadowOpacity = m_dark ? 0.25 : 0.14;
    // Each ring is a filled shape, not an outline, so the layers add up towards the badge: six lie
    // on top of one another at its edge and one at the rim. Each has a quarter of the shadow's
    // opacity, 0.035 in the light appearance. The opaque badge drawn next covers the middle.
    for (int ring = 6; ring >= 1; --ring) {
        QPainterPath blur;
        blur.addRoundedRect(shape.badge.translated(0, 3).adjusted(-ring, -ring, ring, ring), 6 + ring, 6 + ring);
        painter.fillPath(blur, withOpacity(m_periwinkle, shadowOpacity / 4));
    }
    QPainterPath badge;
    badge.addRoundedRect(shape.badge, 6, 6);
    QLinearGradient badgeFill(shape.badge.topLeft(), shape.badge.bottomRight());
    badgeFill.setColorAt(0, QColor(124, 119, 221));
    badgeFill.setColorAt(1, QColor(124, 58, 237));
    painter.fillPath(badge, badgeFill);
    painter.setPen(Qt::white);
    painter.drawText(shape.badge.translated(0, 1), Qt::AlignCenter, kDigit);

    QPainterPath pill;
    // Inset by half a pixel, so that the 1-pixel outline, which straddles the path, stays inside
    // the pill's rectangle.
    pill.addRoundedRect(shape.pill.adjusted(0.5, 0.5, -0.5, -0.5), shape.pill.height() / 2, shape.pill.height() / 2);
    painter.fillPath(pill, withOpacity(m_periwinkle, m_dark ? 0.14 : 0.08));
    painter.setPen(QPen(withOpacity(m_periwinkle, m_dark ? 0.34 : 0.24), 1));
    painter.drawPath(pill);
    painter.setFont(m_pillFont);
    painter.setPen(m_dark ? QColor(184, 176, 255) : QColor(99, 89, 201));
    painter.drawText(shape.pill, Qt::AlignCenter | Qt::TextWordWrap, tr("Now Available"));
}
