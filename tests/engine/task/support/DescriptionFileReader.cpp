/*
 * Works in two passes: lines are first gathered into records, then each record is split into its
 * field, so a value holding line breaks is whole before its quotes are removed.
 */
#include "DescriptionFileReader.h"

#include <QStringList>

namespace {

QString quotedValue(const QString& line, const QString& prefix)
{
    QString rest = line.mid(prefix.size());
    if (rest.startsWith('"') && rest.endsWith('"') && rest.size() >= 2)
        rest = rest.mid(1, rest.size() - 2);
    return rest;
}

} // namespace

DescriptionFileReader::DescriptionFileReader(const QString& text)
{
    const QStringList lines = text.split('\n');
    QStringList records;
    for (const QString& line : lines) {
        // Once ITEMS has begun, even a line that looks like a VARIABLE is kept as item text.
        if (hasItems) {
            itemsText += '\n' + line;
        } else if (line.startsWith("ITEMS: \"")) {
            hasItems = true;
            itemsText = line.mid(QStringLiteral("ITEMS: ").size());
        } else if (line.startsWith("VARIABLE: \"") || line.startsWith("ACTION: ") || line.startsWith("EVENT: ")
                   || records.isEmpty()) {
            records.append(line);
        } else {
            // The isEmpty() test above guarantees a record to extend.
            records.last() += '\n' + line;
        }
    }
    for (const QString& record : records) {
        if (record.startsWith("ACTION: ")) {
            action = quotedValue(record, "ACTION: ");
        } else if (record.startsWith("EVENT: ")) {
            event = quotedValue(record, "EVENT: ");
        } else {
            const QString body = record.mid(QStringLiteral("VARIABLE: \"").size());
            // For a" "b" the split is 1, which gives the name a and the value b, less its closing
            // quote.
            const qsizetype split = body.indexOf("\" \"");
            variables.insert(body.left(split), body.mid(split + 3).chopped(1));
        }
    }
}
