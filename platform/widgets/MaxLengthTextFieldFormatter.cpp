#include "MaxLengthTextFieldFormatter.h"

MaxLengthTextFieldFormatter::MaxLengthTextFieldFormatter(QObject* parent)
    : QValidator(parent)
{
}

QValidator::State MaxLengthTextFieldFormatter::validate(QString& input, int&) const
{
    if (input.size() > m_maxLength || input == QLatin1String(" "))
        return Invalid;
    // Upper case can be longer than the typed text ("ß" becomes "SS"), and the limit holds for what is shown.
    const QString upper = input.toUpper();
    if (upper.size() > m_maxLength)
        return Invalid;
    input = upper;
    return Acceptable;
}
