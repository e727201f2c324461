#pragma once

#include "shell/cmdline/StackIndex.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// The values of one request as D-Bus delivered them, read by the type each key must have: a value of
// another type reads as absent. Integers arrive as whatever D-Bus integer type the caller chose (qb
// sends 64-bit ones, a hand-made call often 32-bit ones) and are all taken by their value.
class CmdLineRequestFields
{
public:
    // Requests are bounded so that no caller can make the application hold or walk an unbounded
    // amount of data: a list holds at most this many texts, and all texts together (keys included)
    // at most kMaxTotalCharacters characters.
    static constexpr qsizetype kMaxListEntries = 10000;
    static constexpr qsizetype kMaxTotalCharacters = 1024 * 1024;

    explicit CmdLineRequestFields(const QVariantMap& values);

    // Why the request is beyond the bounds, as the reply to give, or nothing when it is within them.
    std::optional<QString> boundsError() const;

    std::optional<QString> text(const QString& key) const;
    std::optional<bool> boolean(const QString& key) const;
    std::optional<QStringList> texts(const QString& key) const;
    std::optional<StackIndex> integer(const QString& key) const;

private:
    QVariantMap m_values;
};
