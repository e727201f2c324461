/*
 * Decodes a JSON array of catalogue entries into QbAction values, all or nothing. decodeList
 * parses the bytes and checks the outer shape, decodeEntry converts one element, and read fetches
 * one typed field. The first problem found ends the decoding, and its reason travels up through
 * the string pointers.
 */
#include "QbAction.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace {

// Fails with the reason unless the key holds a value of that type.
bool read(const QJsonObject& entry, const char* key, QJsonValue::Type type, QJsonValue* value, QString* reason)
{
    const auto found = entry.constFind(QLatin1String(key));
    if (found == entry.constEnd()) {
        *reason = QStringLiteral("the key \"%1\" is missing").arg(QLatin1String(key));
        return false;
    }
    // Types must match exactly, with no conversion: a runs_sandboxed of 1 or "true" is refused,
    // and so is a null name. The message calls every type but Bool a string, so reading a further
    // type needs wording of its own here.
    if (found->type() != type) {
        *reason = QStringLiteral("the value of \"%1\" is not a %2")
                      .arg(QLatin1String(key),
                           type == QJsonValue::Bool ? QStringLiteral("boolean") : QStringLiteral("string"));
        return false;
    }
    *value = *found;
    return true;
}

std::optional<QbAction> decodeEntry(const QJsonValue& value, QString* reason)
{
    if (!value.isObject()) {
        *reason = QStringLiteral("it is not an object");
        return std::nullopt;
    }
    const QJsonObject entry = value.toObject();
    QbAction action;
    // One holder serves each key in turn, so its value must be copied into the action before the
    // next read overwrites it.
    QJsonValue field;
    if (!read(entry, "name", QJsonValue::String, &field, reason))
        return std::nullopt;
    action.name = field.toString();
    if (!read(entry, "description", QJsonValue::String, &field, reason))
        return std::nullopt;
    action.description = field.toString();
    if (!read(entry, "version", QJsonValue::String, &field, reason))
        return std::nullopt;
    action.version = field.toString();
    // The icon may be left out or null; any other value must be a string.
    const QJsonValue icon = entry.value(QLatin1String("icon"));
    // A missing key reads as undefined and an explicit null as null; both leave action.icon
    // without a value, while an empty string is stored as a value.
    if (!icon.isUndefined() && !icon.isNull()) {
        if (!read(entry, "icon", QJsonValue::String, &field, reason))
            return std::nullopt;
        action.icon = field.toString();
    }
    if (!read(entry, "bundle_download_url", QJsonValue::String, &field, reason))
        return std::nullopt;
    action.bundleDownloadURL = field.toString();
    if (!read(entry, "runs_sandboxed", QJsonValue::Bool, &field, reason))
        return std::nullopt;
    action.runsSandboxed = field.toBool();
    return action;
}

} // namespace

std::optional<QList<QbAction>> QbAction::decodeList(const QByteArray& json, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = QStringLiteral("the data is not valid JSON (%1 at offset %2)")
                     .arg(parseError.errorString())
                     .arg(parseError.offset);
        return std::nullopt;
    }
    if (!document.isArray()) {
        *error = QStringLiteral("the data is not an array of entries");
        return std::nullopt;
    }
    const QJsonArray entries = document.array();
    QList<QbAction> actions;
    actions.reserve(entries.size());
    for (qsizetype index = 0; index < entries.size(); ++index) {
        QString reason;
        std::optional<QbAction> action = decodeEntry(entries.at(index), &reason);
        // The index counts from 0: a third element without a name gives "entry 2: the key "name"
        // is missing".
        if (!action) {
            *error = QStringLiteral("entry %1: %2").arg(index).arg(reason);
            return std::nullopt;
        }
        actions.append(std::move(*action));
    }
    // An empty array ends here with an empty list, which callers can tell from the nullopt of a
    // failure. The error string is left untouched on success.
    return actions;
}
