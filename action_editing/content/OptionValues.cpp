/*
 * Reads numbers and truth values out of variants. Text, whether string or byte array, is scanned
 * by hand from its start, while other types go through QVariant's own conversion. Neither function
 * reports an error: text without a usable start gives 0 or false.
 */
#include "OptionValues.h"

#include <QString>

#include <limits>

namespace OptionValues {

namespace {

bool isText(const QVariant& value)
{
    return value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray;
}

} // namespace

qint64 integerValue(const QVariant& value)
{
    if (!isText(value))
        return value.toLongLong();
    const QString text = value.toString();
    qsizetype at = 0;
    while (at < text.size() && text.at(at).isSpace())
        ++at;
    bool negative = false;
    if (at < text.size() && (text.at(at) == u'-' || text.at(at) == u'+')) {
        negative = text.at(at) == u'-';
        ++at;
    }
    qint64 number = 0;
    for (; at < text.size() && text.at(at) >= u'0' && text.at(at) <= u'9'; ++at) {
        const int digit = text.at(at).unicode() - u'0';
        // A run of digits past the range stops at its end rather than wrapping round.
        if (number > (std::numeric_limits<qint64>::max() - digit) / 10)
            return negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
        // With 922337203685477580 read so far, a 7 still passes the check and gives exactly the
        // maximum, while an 8 returns the limit.
        number = number * 10 + digit;
    }
    // " -12abc" stops at the "a" with 12 and returns -12.
    return negative ? -number : number;
}

bool boolValue(const QVariant& value)
{
    if (!isText(value))
        return value.toBool();
    const QString text = value.toString();
    qsizetype at = 0;
    while (at < text.size() && text.at(at).isSpace())
        ++at;
    if (at < text.size() && (text.at(at) == u'-' || text.at(at) == u'+'))
        ++at;
    // Skipping zeros makes "007" true, while "0" runs to the end and is false, as is "0.5", which
    // stops at the point.
    while (at < text.size() && text.at(at) == u'0')
        ++at;
    if (at == text.size())
        return false;
    const QChar first = text.at(at);
    return first == u'Y' || first == u'y' || first == u'T' || first == u't' || (first >= u'1' && first <= u'9');
}

} // namespace OptionValues
