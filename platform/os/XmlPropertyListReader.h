#pragma once

#include <QByteArray>
#include <QVariant>

#include <optional>

// Reading the settings file through the property-list library costs a tree of the library's own, a
// pass over the bytes to count their depth before it, and a conversion of that tree after: most of a
// start with thousands of parked Drop Bar stacks. This reader turns the plain XML the settings are
// written in into Qt values in one pass, without recursion, keeping to the same depth and value limits
// as it goes.
namespace XmlPropertyListReader {

// The value the XML property list in `bytes` holds, exactly as the library would give it; nothing
// when the bytes use anything beyond plain elements, comments, the five named entities and
// whitespace between elements (attributes on values, character references, CDATA, a document type
// with declarations, numbers in another form, values deeper or more numerous than the limits), so
// that the caller hands them to the library and its checks instead.
std::optional<QVariant> read(const QByteArray& bytes);

} // namespace XmlPropertyListReader
