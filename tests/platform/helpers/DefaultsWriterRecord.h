#pragma once

#include <QByteArray>
#include <QVariantMap>

// The value the defaults writer stores on each turn: a counter and a payload made from it, large
// enough that a kill often lands in the middle of writing the file, and checkable against the counter.
inline QVariantMap defaultsWriterRecord(qint64 counter)
{
    QByteArray payload = QByteArray::number(counter).repeated(16 * 1024);
    return {{"Counter", counter}, {"Payload", payload}};
}
