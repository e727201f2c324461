/*
 * Parses a match rule once, on construction, into key and value pairs and then compares signals
 * with those pairs; a malformed rule is remembered as invalid and admits nothing.
 */
#include "MatchRule.h"

MatchRule::MatchRule(const QString& rule)
{
    // key='value' pairs separated by commas; outside quotes \' stands for an apostrophe.
    qsizetype index = 0;
    while (index < rule.size() && m_valid) {
        const qsizetype equals = rule.indexOf('=', index);
        if (equals < 0) {
            m_valid = false;
            break;
        }
        const QString key = rule.mid(index, equals - index).trimmed();
        QString value;
        bool quoted = false;
        index = equals + 1;
        // Quotes only switch a state and are dropped, so 'it'\''s' reads as it's, and a comma
        // inside quotes belongs to the value.
        for (; index < rule.size(); ++index) {
            const QChar character = rule.at(index);
            if (character == '\'') {
                quoted = !quoted;
            } else if (!quoted && character == '\\' && index + 1 < rule.size() && rule.at(index + 1) == '\'') {
                value += '\'';
                ++index;
            } else if (!quoted && character == ',') {
                ++index;
                break;
            } else {
                value += character;
            }
        }
        // An unclosed quote, an empty key or a repeated key makes the whole rule invalid and ends
        // the loop.
        m_valid = !quoted && !key.isEmpty() && !m_values.contains(key);
        m_values.insert(key, value);
    }
}

bool MatchRule::admits(const Signal& signal) const
{
    if (!m_valid)
        return false;
    const QMap<QString, QString> fields {{"type", "signal"},        {"sender", signal.sender},
                                         {"path", signal.path},     {"interface", signal.interface},
                                         {"member", signal.member}, {"arg0", signal.arg0}};
    // Only the keys that the rule names are compared, so an empty rule admits every signal.
    for (auto value = m_values.cbegin(); value != m_values.cend(); ++value) {
        if (!fields.contains(value.key()) || fields.value(value.key()) != value.value())
            return false;
    }
    return true;
}
