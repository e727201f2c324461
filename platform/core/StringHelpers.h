#pragma once

#include <QList>
#include <QRegularExpressionMatch>
#include <QString>
#include <QStringList>

// Text conveniences shared by the whole application: shortening titles, comparing action versions,
// making names safe for files and finding web addresses in text.
namespace StringHelpers {

// Shortens text longer than `length` at the first blank from `length` on (or at `length` when that
// blank is more than 15 characters further), trims white space and optionally appends "...".
// Text of `length` characters or fewer comes back unchanged.
QString truncateToLength(const QString& text, qsizetype length, bool addEllipsis);

// The text whole when it has at most `maxCharacters` user-perceived characters (grapheme clusters, so
// emoji and accented letters are never split), else its first `keptCharacters` followed by `tail`.
QString
truncateToCharacters(const QString& text, qsizetype maxCharacters, qsizetype keptCharacters, const QString& tail = {});

// Compares the dot-separated components both versions have, by the integer value of their leading
// digits: 1 when `other` is the larger at the first difference, -1 when it is the smaller, else 0.
// The update check relies on this orientation: offered.compareVersion(installed) == -1 means an
// update is due.
int compareVersion(const QString& receiver, const QString& other);

// The name without the characters file systems and file managers choke on: / \ ? % * | " < > and
// the full stop (so no "." or ".." can come out), and NUL.
QString sanitizeFilename(const QString& name);

// Every http or https address in the text, in order; a sentence's final full stop is not part of it.
QStringList arrayOfLinks(const QString& text);
// The same matches with their positions (capturedStart(), capturedLength()).
QList<QRegularExpressionMatch> locationsOfLinks(const QString& text);

} // namespace StringHelpers
