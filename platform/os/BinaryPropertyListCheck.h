#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The property-list library asserts, and so ends the process, when a dictionary key it read holds a
// NUL; it reads keys with no length, so only the bytes can be checked before it sees them. A string
// holding a NUL could not be written back either, so every string is held to the same rule. The
// library also reads nested containers by recursion, and an object once per reference to it: a file
// nested too deep, or one whose shared objects stand for too many values, is refused here too, in
// time proportional to the file, since the library would end the process or never finish.
namespace BinaryPropertyListCheck {

// Why the binary property list in `bytes` must not be parsed; nothing when it may be, or when the
// bytes are not in the binary form at all.
std::optional<QString> refusal(const QByteArray& bytes);

} // namespace BinaryPropertyListCheck
