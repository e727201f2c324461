/*
 * Walks a block of script output from top to bottom and turns its lines into command or text
 * elements, in the order they came. extractCommands() cuts the lines, and parseLine() sets skip
 * for one that yields nothing, so that its empty return value is not taken for an element.
 */
#include "TaskOutputParser.h"

namespace {

const QLatin1String kSeparator(": ");
const QLatin1String kLineBreakEscape("[;n");

TaskOutputElement parseLine(QStringView line, bool* skip)
{
    *skip = false;
    const qsizetype separator = line.indexOf(kSeparator);
    if (separator < 0) {
        // A blank line is dropped; other text is not trimmed here and gets back the line feed that
        // the split took away.
        if (line.trimmed().isEmpty()) {
            *skip = true;
            return {};
        }
        QString text;
        text.reserve(line.size() + 1);
        text.append(line);
        text.append(QLatin1Char('\n'));
        return TaskOutputElement::makeText(text);
    }

    const QStringView command = line.left(separator);
    const QStringView rest = line.mid(separator + kSeparator.size());
    // Only the first ": " ends the name: a message holding times, labels or log lines keeps its own.
    QString message = rest.trimmed().toString();
    if (message.contains(kLineBreakEscape))
        message.replace(kLineBreakEscape, QLatin1String("\n"));

    // "Time: 10: 45" gives the command "Time" with the message "10: 45". With one side missing,
    // the line is plain text without a line feed: ": hi" gives "hi".
    if (!command.isEmpty() && !message.isEmpty())
        return TaskOutputElement::makeCommand(command.toString(), message);
    if (!command.isEmpty())
        return TaskOutputElement::makeText(command.toString());
    if (!message.isEmpty())
        return TaskOutputElement::makeText(message);
    *skip = true;
    return {};
}

} // namespace

QList<TaskOutputElement> TaskOutputParser::extractCommands(QStringView text)
{
    QList<TaskOutputElement> elements;
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return elements;

    qsizetype start = 0;
    while (start <= trimmed.size()) {
        // The last line has no line feed, so it ends at the text's size. In "a: b\nc" (6
        // characters) the lines are 0 to 4 and 5 to 6; start then becomes 7 and the loop ends.
        qsizetype end = trimmed.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = trimmed.size();
        bool skip = false;
        TaskOutputElement element = parseLine(trimmed.mid(start, end - start), &skip);
        if (!skip)
            elements.append(std::move(element));
        start = end + 1;
    }
    return elements;
}
