/*
 * Splits comma lists from a script action's header and answers what the action accepts. The add
 * methods fill a list and set its flag together, and the query methods read both. The flag matters
 * because a missing Events key means clicks and drags are on, while missing modifiers are off.
 */
#include "ActionHeader.h"

#include "engine/catalogue/DragTypes.h"

namespace {

// Only the list's items are folded, so the name passed in must already be lower case.
bool containsLowerCase(const QStringList& list, const QString& lowerCaseName)
{
    for (const QString& item : list)
        if (item.toLower() == lowerCaseName)
            return true;
    return false;
}

bool hasKeyModifier(const ActionHeader& header, const QString& lowerCaseName)
{
    return header.keyModifiersDefined && containsLowerCase(header.enabledKeyModifiers, lowerCaseName);
}

} // namespace

QStringList ActionHeader::listItems(const QString& value)
{
    auto isBlank = [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('\t');
    };
    QStringList items;
    // Empty parts are kept: "option, ,shift" gives "option", "" and "shift", and an empty value
    // gives one empty item.
    for (QStringView item : QStringView(value).split(QLatin1Char(','))) {
        while (!item.isEmpty() && isBlank(item.front()))
            item = item.mid(1);
        while (!item.isEmpty() && isBlank(item.back()))
            item.chop(1);
        items.append(item.toString());
    }
    return items;
}

void ActionHeader::addEvents(const QString& list)
{
    eventsDefined = true;
    events.append(listItems(list));
}

void ActionHeader::addKeyModifiers(const QString& list)
{
    keyModifiersDefined = true;
    enabledKeyModifiers.append(listItems(list));
}

QSet<QString> ActionHeader::handles() const
{
    if (dragTypes.isEmpty())
        return {DragTypes::QBNoDragType};
    return dragTypes;
}

bool ActionHeader::handlesClicked() const
{
    return !eventsDefined || containsLowerCase(events, QStringLiteral("clicked"));
}

bool ActionHeader::handlesDragged() const
{
    return !eventsDefined || containsLowerCase(events, QStringLiteral("dragged"));
}

bool ActionHeader::handlesTestConnection() const
{
    // Unlike clicks and drags, this has no default: without an Events key the answer is false.
    return containsLowerCase(events, QStringLiteral("testconnection"));
}

bool ActionHeader::handlesFilesDragType() const
{
    // Handles naming files is not enough: with Events set to "Clicked" alone, this is false.
    return dragTypes.contains(DragTypes::QBFilesDragType) && handlesDragged();
}

bool ActionHeader::handlesTextDragType() const
{
    return dragTypes.contains(DragTypes::QBTextDragType) && handlesDragged();
}

bool ActionHeader::optionKeyModifierEnabled() const
{
    return hasKeyModifier(*this, QStringLiteral("option"));
}

bool ActionHeader::commandKeyModifierEnabled() const
{
    return hasKeyModifier(*this, QStringLiteral("command"));
}

bool ActionHeader::shiftKeyModifierEnabled() const
{
    return hasKeyModifier(*this, QStringLiteral("shift"));
}

bool ActionHeader::controlKeyModifierEnabled() const
{
    return hasKeyModifier(*this, QStringLiteral("control"));
}
