/*
 * Checks a requested position step by step against the Drop Bar's list and returns either the
 * stack with its id or the error text to send. The first check that fails decides the reply. A
 * separate test tells whether a stack holds nothing but texts.
 */
#include "DropBarStackLookup.h"

#include "grid/dropbar/DropbarKeys.h"

namespace DropBarStackLookup {

namespace {

// Several number types are accepted because the id's variant type is not fixed; a string of digits
// is refused.
bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

} // namespace

Result stackAtIndex(const QVariantList& dropbars, const StackIndex& index)
{
    if (dropbars.isEmpty())
        return {std::nullopt, 0, QStringLiteral("Error: Could not access Drop Bar controller or items.")};
    const qsizetype stackCount = dropbars.size() - 1;
    // The missing value is tested first because the later tests read it. With four elements there
    // are three stacks, so 0 to 2 pass. A negative index must stop here: -1 would otherwise reach
    // element 0, the Drop Bar item.
    if (!index.value || *index.value < 0 || *index.value >= stackCount)
        return {std::nullopt, 0, QStringLiteral("Error: Index %1 is out of bounds.").arg(index.text)};
    const QVariant& element = dropbars.at(*index.value + 1);
    if (element.typeId() != QMetaType::QVariantMap)
        return {std::nullopt, 0,
                QStringLiteral("Error: Item at index %1 is not a valid stack dictionary.").arg(index.text)};
    const QVariantMap stack = element.toMap();
    const QVariant id = stack.value(DropbarKeys::kId);
    if (!isNumber(id))
        return {std::nullopt, 0, QStringLiteral("Error: Could not find ID for stack at index %1.").arg(index.text)};
    return {stack, id.toLongLong(), QString()};
}

bool holdsOnlyTextItems(const QVariantMap& stack)
{
    const QVariant items = stack.value(DropbarKeys::kItems);
    if (items.typeId() != QMetaType::QVariantList)
        return false;
    const QVariantList list = items.toList();
    // Without this an empty stack would pass the loop and count as text only.
    if (list.isEmpty())
        return false;
    for (const QVariant& item : list) {
        if (item.typeId() != QMetaType::QVariantMap)
            return false;
        const QVariant type = item.toMap().value(DropbarKeys::kType);
        if (type.typeId() == QMetaType::QString && type.toString() != DropbarKeys::kTextType)
            return false;
    }
    return true;
}

} // namespace DropBarStackLookup
