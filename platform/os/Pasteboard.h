#pragma once

#include <QString>

// Putting results on the clipboard as plain text.
namespace Pasteboard {

// The clipboard then holds exactly this text and nothing else (an image copied earlier is gone).
void pasteString(const QString& text);
// Pastes the text percent-encoded for use in a URL query: every character outside the query set of
// RFC 3986 becomes %XX of its UTF-8 bytes; a valid %XX escape already in the text is kept as it is.
void pasteURL(const QString& text);
QString percentEncodedForQuery(const QString& text);

} // namespace Pasteboard
