#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The title a web page gives itself, read with libxml2's forgiving HTML parser, which never goes to
// the network itself.
namespace HtmlTitle {

// The text of the first <title> inside the page's first <head>, as it stands (not trimmed) with its
// character references decoded; an empty text when the page has no such title or it holds no text.
// Nothing when the page cannot be parsed at all (an empty page among others).
std::optional<QString> parse(const QByteArray& html);

} // namespace HtmlTitle
