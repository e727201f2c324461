#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

// Property lists as Qt values: bool, qint64, double, QString, QByteArray (data), QDateTime (date),
// QVariantList (array) and QVariantMap (dictionary). Dates keep whole seconds only, as the XML form does.
namespace PropertyList {

// Parses an XML or binary property list; nothing, with *error set, when the bytes are not one.
std::optional<QVariant> fromData(const QByteArray& bytes, QString* error = nullptr);
// The XML form of a value; nothing, with *error set, when the value holds a type a property list cannot.
std::optional<QByteArray> toXml(const QVariant& value, QString* error = nullptr);
// The value as reading its stored form gives it back (QStringList becomes a list, int becomes qint64,
// a date loses its milliseconds); nothing, with *error set, when it cannot be stored.
std::optional<QVariant> normalized(const QVariant& value, QString* error = nullptr);

} // namespace PropertyList
