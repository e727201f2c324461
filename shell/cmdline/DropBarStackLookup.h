#pragma once

#include "shell/cmdline/StackIndex.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// Finds the stack a command-line request names by position, in the Drop Bar's list whose element 0
// stands for the Drop Bar item itself: position i is element i + 1.
namespace DropBarStackLookup {

struct Result
{
    // The stack dictionary and its id, when the position holds a stack with an id.
    std::optional<QVariantMap> stack;
    qint64 id = 0;
    // Otherwise the reply that says why not.
    QString error;
};

// The checks in order: a list at all, the position in range, a dictionary there, a numeric "id".
Result stackAtIndex(const QVariantList& dropbars, const StackIndex& index);

// True when the stack's items are a non-empty list of dictionaries none of which is of a type other
// than text; an item without a text "type" counts as a text item.
bool holdsOnlyTextItems(const QVariantMap& stack);

} // namespace DropBarStackLookup
