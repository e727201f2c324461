#pragma once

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
// Deep enough for any settings value, shallow enough that a hostile file cannot exhaust the stack:
// the root is at depth 0, and nothing deeper than this is read.
constexpr int kMaximumDepth = 256;
// Far more values than any settings file or list holds; a binary file whose shared objects stand for
// more would take the library gigabytes to read.
constexpr int kMaximumValues = 1000000;
// Dates count seconds from 2001-01-01 00:00:00 UTC.
constexpr qint64 kReferenceDateOffset = 978307200;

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
