#pragma once

#include <QString>
#include <QVariantMap>

// Reads a task description file as the runner does: the ACTION and EVENT lines, one record per line
// that starts with `VARIABLE: "` (a value may run over several lines) and everything after the first
// line that starts with `ITEMS: "`.
struct DescriptionFileReader
{
    explicit DescriptionFileReader(const QString& text);

    QString action;
    QString event;
    QMap<QString, QString> variables;
    QString itemsText; // the ITEMS line without "ITEMS: ", as written
    bool hasItems = false;
};
