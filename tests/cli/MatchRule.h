#pragma once

#include <QMap>
#include <QString>

// A D-Bus match rule read as a bus reads it, so that a test can deliver a signal only where one of
// the receiver's rules admits it. A rule with a key this class does not know admits nothing, so an
// unexpected rule fails a test rather than passing it.
class MatchRule
{
public:
    struct Signal
    {
        QString sender;
        QString path;
        QString interface;
        QString member;
        QString arg0;
    };

    explicit MatchRule(const QString& rule);

    bool admits(const Signal& signal) const;

private:
    QMap<QString, QString> m_values;
    bool m_valid = true;
};
