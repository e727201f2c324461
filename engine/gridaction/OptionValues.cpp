/*
 * Reads a QVariant of unknown form as an integer, a floating-point number or a truth value, and
 * gives a result for every input. Each reader first asks whether the value is text and, if so,
 * parses only its leading characters. Anything else must pass isNumber, and what fails there reads
 * as 0 or false. The readers call one another only for these type tests, so each has its own rule
 * for text.
 */
#include "OptionValues.h"

#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <cmath>
#include <limits>

namespace OptionValues {

namespace {

bool isText(const QVariant& value)
{
    return value.typeId() == QMetaType::QString;
}

qint64 clampedInteger(double number)
{
    // NaN compares false with both bounds below and would reach the cast, which is undefined for
    // it.
    if (std::isnan(number))
        return 0;
    // The largest double below 2^63, so that the conversion stays defined.
    constexpr double kHighest = 9223372036854774784.0;
    if (number >= kHighest)
        return std::numeric_limits<qint64>::max();
    if (number <= -kHighest)
        return std::numeric_limits<qint64>::min();
    return qint64(number);
}

qint64 leadingInteger(const QString& text)
{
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
        // Checked before multiplying, since signed overflow is undefined. After 922337203685477580
        // a 7 still fits and gives the largest value, while an 8 stops here.
        if (number > (std::numeric_limits<qint64>::max() - digit) / 10)
            return negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
        number = number * 10 + digit;
    }
    return negative ? -number : number;
}

} // namespace

bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

qint64 integerValue(const QVariant& value)
{
    // Stops at the first character that is no digit: "72.9" gives 72 and "1e3" gives 1, where
    // numberValue gives 1000.
    if (isText(value))
        return leadingInteger(value.toString());
    if (!isNumber(value))
        return 0;
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return clampedInteger(value.toDouble());
    // Capped while still unsigned, because a value above the signed range would turn negative in
    // the conversion.
    if (value.typeId() == QMetaType::ULongLong || value.typeId() == QMetaType::ULong)
        return qint64(std::min<qulonglong>(value.toULongLong(), std::numeric_limits<qint64>::max()));
    return value.toLongLong();
}

double numberValue(const QVariant& value)
{
    if (isText(value)) {
        static const QRegularExpression leading(
            QStringLiteral("^\\s*([+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?)"));
        return leading.match(value.toString()).captured(1).toDouble();
    }
    return isNumber(value) ? value.toDouble() : 0.0;
}

bool boolValue(const QVariant& value)
{
    if (!isText(value))
        return isNumber(value) && value.toDouble() != 0.0;
    const QString text = value.toString();
    qsizetype at = 0;
    while (at < text.size() && text.at(at).isSpace())
        ++at;
    if (at < text.size() && (text.at(at) == u'-' || text.at(at) == u'+'))
        ++at;
    // Skipping zeros lets "007" be judged by its 7. "0.5" stops at the point and is false.
    while (at < text.size() && text.at(at) == u'0')
        ++at;
    // Blank text, a lone sign and plain zeros end here, which also keeps the at() below within the
    // text.
    if (at == text.size())
        return false;
    const QChar first = text.at(at);
    return first == u'Y' || first == u'y' || first == u'T' || first == u't' || (first >= u'1' && first <= u'9');
}

} // namespace OptionValues
