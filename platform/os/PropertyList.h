#pragma once

#include "platform/os/PropertyListLimits.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

// Property lists as Qt values: bool, qint64, double, QString, QByteArray (data), QDateTime (date),
// QVariantList (array) and QVariantMap (dictionary). Dates keep whole seconds only, as the XML form does.
namespace PropertyList {

// Settings hold a few megabytes at most; a larger file is damaged, and reading it would cost the
// application several times its size in memory at every start.
constexpr qint64 kMaximumFileSize = qint64(64) * 1024 * 1024;

// Parses an XML or binary property list; nothing, with *error set, when the bytes are not one.
std::optional<QVariant> fromData(const QByteArray& bytes, QString* error = nullptr);
// Reads and parses the regular file at `path`, refusing anything else in its place (a folder, a pipe,
// a device) and any file over kMaximumFileSize; nothing, with *error set, when it cannot.
std::optional<QVariant> fromFile(const QString& path, QString* error = nullptr);
// The XML form of a value; nothing, with *error set, when the value holds a type a property list cannot.
std::optional<QByteArray> toXml(const QVariant& value, QString* error = nullptr);
// The value as reading its stored form gives it back (QStringList becomes a list, int becomes qint64,
// a date loses its milliseconds); nothing, with *error set, when it cannot be stored.
std::optional<QVariant> normalized(const QVariant& value, QString* error = nullptr);

} // namespace PropertyList
