/*
 * Gives typed access to a request's dictionary and measures its size. Each reader looks its key up
 * and compares the type id without converting, so a missing key, which yields an invalid QVariant,
 * and a value of the wrong type both come back as nullopt. The readers do not call boundsError(),
 * so the user of this class has to ask it before working with the values.
 */
#include "CmdLineRequestFields.h"

#include <limits>

CmdLineRequestFields::CmdLineRequestFields(const QVariantMap& values)
    : m_values(values)
{
}

std::optional<QString> CmdLineRequestFields::boundsError() const
{
    qsizetype characters = 0;
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it) {
        characters += it.key().size();
        const QVariant& value = it.value();
        if (value.typeId() == QMetaType::QString) {
            characters += value.toString().size();
        } else if (value.typeId() == QMetaType::QStringList) {
            const QStringList list = value.toStringList();
            // Checked before the entries are walked: 10000 pass, 10001 are refused.
            if (list.size() > kMaxListEntries)
                return QStringLiteral("Error: The request holds %1 items, more than the %2 one request may "
                                      "hold: add them in batches of %2 or fewer")
                    .arg(list.size())
                    .arg(kMaxListEntries);
            for (const QString& entry : list)
                characters += entry.size();
        }
        // Tested after each key, so the walk stops at the first one that goes beyond the limit;
        // exactly 1048576 characters still pass. Values of other types count with their key alone.
        if (characters > kMaxTotalCharacters)
            return QStringLiteral("Error: The request holds more than %1 characters of names and text: add "
                                  "the items in smaller batches")
                .arg(kMaxTotalCharacters);
    }
    return std::nullopt;
}

std::optional<QString> CmdLineRequestFields::text(const QString& key) const
{
    const QVariant value = m_values.value(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

std::optional<bool> CmdLineRequestFields::boolean(const QString& key) const
{
    const QVariant value = m_values.value(key);
    if (value.typeId() != QMetaType::Bool)
        return std::nullopt;
    return value.toBool();
}

std::optional<QStringList> CmdLineRequestFields::texts(const QString& key) const
{
    const QVariant value = m_values.value(key);
    if (value.typeId() != QMetaType::QStringList)
        return std::nullopt;
    return value.toStringList();
}

std::optional<StackIndex> CmdLineRequestFields::integer(const QString& key) const
{
    const QVariant value = m_values.value(key);
    // The types that share the first branch all fit in qint64; only ULongLong needs a range check.
    switch (value.typeId()) {
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong: {
        const qint64 number = value.toLongLong();
        return StackIndex {number, QString::number(number)};
    }
    case QMetaType::ULongLong: {
        const quint64 number = value.toULongLong();
        // 9223372036854775808 is one more than qint64 holds, so the number is left empty while the
        // text still shows what the caller sent.
        if (number > quint64(std::numeric_limits<qint64>::max()))
            return StackIndex {std::nullopt, QString::number(number)};
        return StackIndex {qint64(number), QString::number(number)};
    }
    default:
        return std::nullopt;
    }
}
