#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <optional>

// Reading a stream whose length is not known in advance, such as a pipe, with a bound on how much is
// kept. Qt allocates all it is asked for before it reads, so asking it for the bound would reserve
// that much memory for every read, however little arrives; this reads a piece at a time.
namespace DeviceReading {

// What the device holds up to its end (for a file or a pipe, whose reads wait for data or the end),
// but never more than limit + 1 bytes: a result longer than the limit tells the caller that there was
// more. A limit of -1 reads nothing. Nothing, with the reason in error, when the device fails before
// its end.
std::optional<QByteArray> readAtMost(QIODevice& device, qint64 limit, QString* error = nullptr);

} // namespace DeviceReading
