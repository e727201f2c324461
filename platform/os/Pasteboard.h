#pragma once

#include <QList>
#include <QString>
#include <QUrl>

// Putting results on the clipboard: plain text, or files as file managers copy them.
namespace Pasteboard {

// The clipboard then holds exactly this text and nothing else (an image copied earlier is gone).
void pasteString(const QString& text);
// Pastes the text percent-encoded for use in a URL query: every character outside the query set of
// RFC 3986 becomes %XX of its UTF-8 bytes; a valid %XX escape already in the text is kept as it is.
void pasteURL(const QString& text);
QString percentEncodedForQuery(const QString& text);
// The clipboard then holds the files as a list of URLs ("text/uri-list") and as a file manager's copy
// ("x-special/gnome-copied-files"), so that pasting into a folder copies them; the text is not kept.
void pasteFileUrls(const QList<QUrl>& urls);

} // namespace Pasteboard
