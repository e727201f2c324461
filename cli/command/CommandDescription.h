#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

// What a subcommand declares to ArgumentParser: its fields in declaration order (which is also the
// order of its positional arguments), and an optional check run once the fields are filled.
struct FieldDescription
{
    enum class Kind { Flag, Required, Optional, Repeating };
    enum class Value { Text, Integer, Choice };

    Kind kind = Kind::Required;
    QString name; // the field's name: "actionName" is shown as <action-name>, a flag "json" as --json
    QString help;
    Value value = Value::Text;
    QStringList choices; // Value::Choice: the accepted words, compared case-sensitively
    QChar shortName; // flags only; null when the flag has no short form
};

struct CommandDescription
{
    QString name;
    QString abstract;
    QList<FieldDescription> fields;
    // Given the filled fields, returns the message of a failed check, or an empty text.
    std::function<QString(const QVariantMap&)> validate;
};
