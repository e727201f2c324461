#pragma once

#include <QString>
#include <Qt>

class ActionFile;
class Layer;

// The small sign over a hovered icon that says which modifier key the drop will pass to its action.
// A modifier counts only when it is held alone and the action's catalogue entry enables it; it is
// named as scripts see it ("Option", "Command", "Shift", "Control") and shown with this desktop's
// key name (Alt, Ctrl, Shift, Super).
namespace KeyModifierBadge {

// "" when none counts, or for an item without a catalogue entry (the Drop Bar item and the stacks).
QString modifierFor(const ActionFile* actionFile, Qt::KeyboardModifiers held);
// The label of a modifier name on the badge.
QString glyphFor(const QString& modifier);

// An icon holds at most one badge: adding to an icon that has one changes nothing. The badge lies in
// the icon's parent layer, centred on the icon.
void addModifier(const QString& glyph, Layer* icon);
void removeModifier(Layer* icon);
Layer* badgeOf(const Layer* icon);

} // namespace KeyModifierBadge
