#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The property-list library reads XML of any depth, but frees what it read by recursion: a file of
// a million nested arrays, 15 MB, ends the process on the stack once the reader refuses its depth.
// The elements' nesting is counted in the bytes before the library sees them.
namespace XmlPropertyListCheck {

// Why the XML property list in `bytes` must not be parsed; nothing when it may be, or when the
// bytes are in the binary form.
std::optional<QString> refusal(const QByteArray& bytes);

} // namespace XmlPropertyListCheck
