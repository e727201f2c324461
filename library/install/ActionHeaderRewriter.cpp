/*
 * Builds the new script in one pass: the output starts as the new header, and lines of the old
 * script are appended once the end of its own header has been found. Three flags carry the state
 * from line to line, and headerEnded never goes back to false. Optional comment stripping applies
 * only to the lines after that point.
 */
#include "ActionHeaderRewriter.h"

#include <QStringList>

namespace ActionHeaderRewriter {

namespace {

const QString kCommentPrefix = QStringLiteral("# ");
const QString kActionMarker = QStringLiteral("# Quillbin Action Info");
const QString kDestinationMarker = QStringLiteral("# Quillbin Destination Info");

// The template's blank lines around its comment blocks.
constexpr int kFirstStrippedBlankLine = 16;
constexpr int kLastStrippedBlankLine = 22;
constexpr int kRubyStrippedBlankLine = 33;
constexpr int kPythonStrippedBlankLine = 35;
constexpr int kEarliestHeaderEnd = 6;

bool isBlank(QChar ch)
{
    return ch == QLatin1Char('\t') || ch.category() == QChar::Separator_Space;
}

// Blanks and tabs are trimmed; a carriage return stays, so a CRLF line is never blank.
QString trimmedOfBlanks(const QString& line)
{
    qsizetype start = 0;
    qsizetype end = line.size();
    while (start < end && isBlank(line.at(start)))
        ++start;
    while (end > start && isBlank(line.at(end - 1)))
        --end;
    return line.mid(start, end - start);
}

bool isStrippedLine(const QString& trimmed, int lineNumber, bool isPythonScript)
{
    // Works on the trimmed text, so indented comments go too. A bare "#" or a "#!" line lacks the
    // space and stays.
    if (trimmed.startsWith(kCommentPrefix))
        return true;
    if (!trimmed.isEmpty())
        return false;
    const int lastBlankLine = isPythonScript ? kPythonStrippedBlankLine : kRubyStrippedBlankLine;
    return (lineNumber >= kFirstStrippedBlankLine && lineNumber <= kLastStrippedBlankLine)
        || lineNumber == lastBlankLine;
}

} // namespace

QString rewrite(const QString& script, const QString& header, bool stripComments, bool isPythonScript)
{
    QString output = header;
    bool headerSeen = false;
    bool markerPassed = false;
    bool headerEnded = false;
    const QStringList lines = script.split(QLatin1Char('\n'));
    for (int lineNumber = 0; lineNumber < lines.size(); ++lineNumber) {
        const QString& line = lines.at(lineNumber);
        const QString trimmed = trimmedOfBlanks(line);
        // A short header ends at its blank line too, so the code under it is never taken for header.
        if (headerSeen && trimmed.isEmpty() && (lineNumber >= kEarliestHeaderEnd || markerPassed))
            headerEnded = true;
        // Tested on the untrimmed line, so an indented comment does not open a header.
        if (line.startsWith(kCommentPrefix) && !headerEnded)
            headerSeen = true;
        if (line == kActionMarker || line == kDestinationMarker)
            markerPassed = true;
        if (headerEnded && !(stripComments && isStrippedLine(trimmed, lineNumber, isPythonScript)))
            output += line + QLatin1Char('\n');
    }
    // Each copied line gained a line feed, one more than the script had: "a\n" splits into "a" and
    // "", which become "a\n\n".
    output.chop(1);
    return output;
}

} // namespace ActionHeaderRewriter
