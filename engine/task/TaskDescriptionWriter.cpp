#include "TaskDescriptionWriter.h"

#include <QByteArray>

namespace {

// Never written: a bookmark of the grid action's folder means nothing to a script.
const QString kScopedBookmark = QStringLiteral("scoped_bookmark");

const QStringList kMaskedNames = {
    QStringLiteral("consumer_key"),     QStringLiteral("consumer_secret"), QStringLiteral("api_key"),
    QStringLiteral("client_id"),        QStringLiteral("client_secret"),   QStringLiteral("access_token"),
    QStringLiteral("refresh_token"),    QStringLiteral("access_key_id"),   QStringLiteral("username"),
    QStringLiteral("unique_client_id"),
};

// Names that option panes give secrets of their own; the console must not show those either.
const QStringList kMaskedNameEndings = {
    QStringLiteral("password"), QStringLiteral("passphrase"), QStringLiteral("secret"),
    QStringLiteral("token"),    QStringLiteral("_key"),
};

const QStringList kRecordStarts = {QStringLiteral("\nVARIABLE: \""), QStringLiteral("\nITEMS: \"")};

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

bool breaksRecord(const QString& value)
{
    for (const QString& start : kRecordStarts) {
        if (value.contains(start))
            return true;
    }
    return false;
}

} // namespace

const QString TaskDescriptionWriter::kMaskedValue = QStringLiteral("••••");

QString TaskDescriptionWriter::escapeQuotes(const QString& text)
{
    QString escaped = text;
    return escaped.replace(QLatin1Char('"'), QLatin1String("\\\""));
}

QString TaskDescriptionWriter::itemsLine(const QStringList& items, bool escape)
{
    if (items.isEmpty())
        return {};
    QString line = QStringLiteral("ITEMS: ");
    for (const QString& item : items) {
        line += quoted(escape ? escapeQuotes(item) : item);
        line += QLatin1Char(' ');
    }
    return line.trimmed();
}

QString TaskDescriptionWriter::valueText(const QVariant& value)
{
    if (value.typeId() == QMetaType::QByteArray)
        return QString::fromLatin1(value.toByteArray().toBase64());
    return value.toString();
}

QString TaskDescriptionWriter::description(const QString& actionPath,
                                           const QString& event,
                                           const QVariantMap& variables,
                                           const QString& itemsLine)
{
    QString variablesText;
    for (auto it = variables.cbegin(); it != variables.cend(); ++it) {
        if (it.key() == kScopedBookmark)
            continue;
        variablesText += QStringLiteral("VARIABLE: ") + quoted(it.key()) + QLatin1Char(' ')
            + quoted(valueText(it.value())) + QLatin1Char('\n');
    }
    if (itemsLine.isEmpty())
        variablesText = variablesText.trimmed();

    return QStringLiteral("ACTION: ") + quoted(actionPath) + QLatin1Char('\n') + QStringLiteral("EVENT: ")
        + quoted(event) + QLatin1Char('\n') + variablesText + itemsLine;
}

std::optional<TaskDescriptionWriter::RecordBreak>
TaskDescriptionWriter::findRecordBreak(const QString& actionPath, const QString& event, const QVariantMap& variables)
{
    if (breaksRecord(actionPath))
        return RecordBreak {QStringLiteral("ACTION"), actionPath};
    if (breaksRecord(event))
        return RecordBreak {QStringLiteral("EVENT"), event};
    for (auto it = variables.cbegin(); it != variables.cend(); ++it) {
        if (it.key() == kScopedBookmark)
            continue;
        if (breaksRecord(it.key()))
            return RecordBreak {it.key(), it.key()};
        const QString value = valueText(it.value());
        if (breaksRecord(value))
            return RecordBreak {it.key(), value};
    }
    return std::nullopt;
}

bool TaskDescriptionWriter::isMaskedVariableName(const QString& name)
{
    if (kMaskedNames.contains(name))
        return true;
    const QString lower = name.toLower();
    for (const QString& ending : kMaskedNameEndings) {
        if (lower.endsWith(ending))
            return true;
    }
    return false;
}

QVariantMap TaskDescriptionWriter::obfuscateVariables(const QVariantMap& variables)
{
    QVariantMap masked = variables;
    for (auto it = masked.begin(); it != masked.end(); ++it) {
        if (isMaskedVariableName(it.key()))
            it.value() = kMaskedValue;
    }
    return masked;
}
