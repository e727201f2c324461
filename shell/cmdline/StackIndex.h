#pragma once

#include <QString>

#include <optional>

// The position of a Drop Bar stack as a request gave it. An unsigned 64-bit value beyond the signed
// range has no `value`; it is out of bounds like any other index past the last stack.
struct StackIndex
{
    std::optional<qint64> value;
    // The decimal text of what was sent, for the replies.
    QString text;
};
