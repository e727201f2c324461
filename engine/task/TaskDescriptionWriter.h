#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// The text of a task description file, which tells the runner script what to run:
//   ACTION: "<action path>"
//   EVENT: "<event>"
//   VARIABLE: "<name>" "<value>"        (one per variable, in no defined order)
//   ITEMS: "<item>" "<item>" ...        (only when there are items)
// with no final line feed. Values are written without escaping; a line break continues a value on
// the next line, which is why a value must never put a record's start at the beginning of a line.
class TaskDescriptionWriter
{
public:
    // The text that masked variables show in the console's copy.
    static const QString kMaskedValue;

    struct RecordBreak
    {
        QString name; // the variable, or "ACTION" or "EVENT"
        QString value;
    };

    static QString escapeQuotes(const QString& text);
    // "ITEMS: " and every item in double quotes, one blank between them; empty without items.
    static QString itemsLine(const QStringList& items, bool escapeQuotes);
    // A text value as it is, data as Base64 (the one data value is a folder's bookmark).
    static QString valueText(const QVariant& value);
    static QString description(const QString& actionPath,
                               const QString& event,
                               const QVariantMap& variables,
                               const QString& itemsLine);

    // The first value the runner would read as the start of another record, or nothing.
    static std::optional<RecordBreak>
    findRecordBreak(const QString& actionPath, const QString& event, const QVariantMap& variables);

    // Whether the console's copy hides the variable's value.
    static bool isMaskedVariableName(const QString& name);
    // A copy whose masked variables hold kMaskedValue.
    static QVariantMap obfuscateVariables(const QVariantMap& variables);
};
