/*
 * Draws a key's name centred in a small dark box. The constructor sets the looks that stay fixed,
 * and displayLabel does the rest on each call: it places the box, derives a font from the box's
 * size, then measures that font to centre the text. The text layer holds the shown key, so there
 * is no second copy to keep in step.
 */
#include "ServicesKeyLabel.h"

#include "grid/geometry/BadgeGeometry.h"
#include "grid/layers/TextLayer.h"

#include <QFontDatabase>
#include <QFontMetricsF>

namespace {

constexpr qreal kCornerRadius = 2;
constexpr qreal kZPosition = 2;
constexpr qreal kOpacity = 0.8;

} // namespace

ServicesKeyLabel::ServicesKeyLabel(QGraphicsItem* parent)
    : Layer(parent)
    , m_text(new TextLayer(this))
{
    setName(kLayerName);
    setIgnoreHitTest(true);
    setCornerRadius(kCornerRadius);
    // 0.3 of 255 is 76.5, which the cast cuts to 76.
    const int grey = int(0.3 * 255);
    setBackgroundColor(QColor(grey, grey, grey));
    setZValue(kZPosition);
    setOpacity(kOpacity);
    m_text->setIgnoreHitTest(true);
    m_text->setTruncates(false);
}

void ServicesKeyLabel::displayLabel(const QString& key, const QRectF& frame)
{
    setFrame(frame);
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setWeight(QFont::Medium);
    // A one-glyph key fills the box's height; "Ctrl+A" is longer than one glyph, so a special box
    // shrinks it to fit its width.
    const int fontSize = BadgeGeometry::keyLabelFontSize(frame.size());
    // A size of 16 becomes 8 for "Ctrl+A", since 8.8 is cut down; the floor of 1 is there because
    // Qt takes only pixel sizes above zero.
    font.setPixelSize(key.size() > 1 ? qMax(1, int(fontSize * 0.55)) : fontSize);
    m_text->setFont(font);
    m_text->setText(key);
    const QFontMetricsF metrics(font);
    const qreal textHeight = metrics.height();
    // The text's frame is relative to the box, hence the zero left edge: a text 14 high in a box
    // 20 high starts at 3.
    m_text->setFrame(QRectF(0, (frame.height() - textHeight) / 2, frame.width(), textHeight));
}

QString ServicesKeyLabel::key() const
{
    return m_text->text();
}

QString ServicesKeyLabel::displayText(const QString& storedKey)
{
    QString text = storedKey;
    // "⌘A" becomes "Ctrl+A"; a key without the glyph comes back as it was.
    return text.replace(QStringLiteral("⌘"), QStringLiteral("Ctrl+"));
}
