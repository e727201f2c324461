/*
 * Picks the modifier name that counts for an action and keeps the sign for it on the icon. A
 * caller gets a name from modifierFor, turns it into a label with glyphFor and passes that to
 * addModifier. The icon itself remembers its badge in a dynamic property, which badgeOf reads, so
 * this code holds no list of badges.
 */
#include "KeyModifierBadge.h"

#include "engine/catalogue/ActionFile.h"
#include "grid/layers/TextLayer.h"

#include <QFontMetricsF>
#include <QGraphicsDropShadowEffect>

namespace KeyModifierBadge {

namespace {

const char* const kBadgeProperty = "keyModifierLayer";

struct Modifier
{
    Qt::KeyboardModifier key;
    const char* name;
    const char* glyph;
    // A pointer to the catalogue entry's getter, so one loop can test every row of the table.
    bool (ActionFile::*enabled)() const;
};

// The order in which the modifiers are tried. Control is the Super key here, Meta to Qt.
const Modifier kModifiers[] = {
    {Qt::AltModifier, "Option", "Alt", &ActionFile::optionKeyModifierEnabled},
    {Qt::ControlModifier, "Command", "Ctrl", &ActionFile::commandKeyModifierEnabled},
    {Qt::ShiftModifier, "Shift", "Shift", &ActionFile::shiftKeyModifierEnabled},
    {Qt::MetaModifier, "Control", "Super", &ActionFile::controlKeyModifierEnabled},
};

// Other flags, such as the keypad's, are dropped before the comparison. Alt+Shift equals no single
// key and so gives no name.
constexpr Qt::KeyboardModifiers kAllModifiers
    = Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier | Qt::MetaModifier;

} // namespace

QString modifierFor(const ActionFile* actionFile, Qt::KeyboardModifiers held)
{
    if (!actionFile)
        return {};
    for (const Modifier& modifier : kModifiers) {
        if ((held & kAllModifiers) == modifier.key && (actionFile->*modifier.enabled)())
            return QString::fromLatin1(modifier.name);
    }
    return {};
}

QString glyphFor(const QString& modifier)
{
    for (const Modifier& known : kModifiers) {
        if (modifier == QLatin1String(known.name))
            return QString::fromLatin1(known.glyph);
    }
    return {};
}

Layer* badgeOf(const Layer* icon)
{
    return icon ? qobject_cast<Layer*>(icon->property(kBadgeProperty).value<QObject*>()) : nullptr;
}

void addModifier(const QString& glyph, Layer* icon)
{
    // The badge becomes a sibling of the icon, so an icon without a parent gets none.
    if (!icon || badgeOf(icon) || !icon->parentItem())
        return;
    const QRectF iconFrame = icon->frame();
    auto* badge = new TextLayer(icon->parentItem());
    badge->setText(glyph);
    QFont font;
    font.setBold(true);
    // An icon 66 points wide starts at 30 pixels, and the text may be 36 points wide; the
    // shrinking below stops at 6 pixels even if the name is still too long.
    font.setPixelSize(qMax(1, int(iconFrame.width() / 2.2)));
    // The key names are words here, not single signs: the font shrinks until the name fits the badge.
    const qreal width = iconFrame.width() / 1.8;
    while (font.pixelSize() > 6 && QFontMetricsF(font).horizontalAdvance(glyph) > width)
        font.setPixelSize(font.pixelSize() - 1);
    badge->setFont(font);
    badge->setTruncates(false);
    auto* shadow = new QGraphicsDropShadowEffect;
    shadow->setBlurRadius(2);
    shadow->setOffset(0, 1);
    shadow->setColor(Qt::black);
    badge->setGraphicsEffect(shadow);
    QRectF frame(0, 0, width, iconFrame.height() / 2);
    frame.moveCenter(iconFrame.center());
    badge->setFrame(frame.toAlignedRect());
    badge->setZValue(icon->zValue() + 1);
    // Otherwise the badge, lying above the icon, would be hit in its place.
    badge->setIgnoreHitTest(true);
    icon->setProperty(kBadgeProperty, QVariant::fromValue<QObject*>(badge));
}

void removeModifier(Layer* icon)
{
    Layer* badge = badgeOf(icon);
    if (!badge)
        return;
    // Cleared before the delete, so that badgeOf cannot return a dangling pointer and a new badge
    // can be added.
    icon->setProperty(kBadgeProperty, QVariant());
    delete badge;
}

} // namespace KeyModifierBadge
