#include "XmlPropertyListCheck.h"

#include "platform/os/PropertyListLimits.h"

namespace XmlPropertyListCheck {

namespace {

// Where the text `end` ends, searched from `from`; the end of the bytes when it never comes.
qsizetype after(const QByteArray& bytes, qsizetype from, const char* end)
{
    const qsizetype found = bytes.indexOf(end, from);
    return found < 0 ? bytes.size() : found + qsizetype(qstrlen(end));
}

// Where the tag starting at `from` ends; a quoted attribute value may hold a '>'.
qsizetype tagEnd(const QByteArray& bytes, qsizetype from)
{
    char quote = 0;
    for (qsizetype at = from; at < bytes.size(); ++at) {
        const char byte = bytes.at(at);
        if (quote)
            quote = byte == quote ? 0 : quote;
        else if (byte == '"' || byte == '\'')
            quote = byte;
        else if (byte == '>')
            return at + 1;
    }
    return bytes.size();
}

} // namespace

std::optional<QString> refusal(const QByteArray& bytes)
{
    if (bytes.startsWith("bplist"))
        return std::nullopt;
    // The plist element holds the root, which holds the values below it: a value at the deepest depth
    // read is an element this many levels in.
    constexpr int kDeepestElement = PropertyList::kMaximumDepth + 2;
    int depth = 0;
    for (qsizetype at = bytes.indexOf('<'); at >= 0 && at < bytes.size(); at = bytes.indexOf('<', at)) {
        const QByteArrayView rest = QByteArrayView(bytes).sliced(at);
        if (rest.startsWith("<!--")) {
            at = after(bytes, at + 4, "-->");
        } else if (rest.startsWith("<![CDATA[")) {
            at = after(bytes, at + 9, "]]>");
        } else if (rest.startsWith("<?")) {
            at = after(bytes, at + 2, "?>");
        } else if (rest.startsWith("<!") || rest.startsWith("</")) {
            // A stray end tag never hides the depth of the start tags after it.
            if (rest.startsWith("</") && depth > 0)
                --depth;
            at = tagEnd(bytes, at + 2);
        } else {
            const qsizetype end = tagEnd(bytes, at + 1);
            const bool empty = end - at >= 3 && bytes.at(end - 1) == '>' && bytes.at(end - 2) == '/';
            if (!empty && ++depth > kDeepestElement)
                return QStringLiteral("the property list is nested more than %1 levels deep")
                    .arg(PropertyList::kMaximumDepth);
            at = end;
        }
    }
    return std::nullopt;
}

} // namespace XmlPropertyListCheck
