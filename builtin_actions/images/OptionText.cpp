/*
 * Reads stored text by matching a pattern at its start and converting only the captured part, so
 * whatever follows is ignored. A value of another type becomes empty text, which matches no
 * pattern.
 */
#include "OptionText.h"

#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <limits>

namespace OptionText {

namespace {

QString textOf(const QVariant& value)
{
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

QString leadingMatch(const QVariant& value, const QRegularExpression& pattern)
{
    return pattern.match(textOf(value)).captured(1);
}

} // namespace

int integerValue(const QVariant& value)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*([+-]?\\d+)"));
    const QString digits = leadingMatch(value, pattern);
    if (digits.isEmpty())
        return 0;
    // Too many digits for any integer: as far as an int reaches, in the text's direction.
    const double number = digits.toDouble();
    // Clamped before the cast, as an out-of-range double has no defined int: "99999999999" gives
    // 2147483647.
    return int(std::clamp(number, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

float numberValue(const QVariant& value)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*([+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?)"));
    return leadingMatch(value, pattern).toFloat();
}

bool truthValue(const QVariant& value)
{
    // Zeros are passed over before the test, so "007" is true while "0", "0.5" and "no" are false.
    static const QRegularExpression pattern(QStringLiteral("^\\s*[+-]?0*([YyTt1-9])"));
    return pattern.match(textOf(value)).hasMatch();
}

} // namespace OptionText
