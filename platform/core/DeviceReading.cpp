#include "DeviceReading.h"

#include <algorithm>
#include <limits>

namespace DeviceReading {

namespace {

// Large enough that a picture of a few megabytes takes a few reads, small enough to cost nothing.
constexpr qint64 kPieceBytes = qint64(1) << 20;

} // namespace

std::optional<QByteArray> readAtMost(QIODevice& device, qint64 limit, QString* error)
{
    Q_ASSERT(limit >= -1 && limit < std::numeric_limits<qint64>::max());
    QByteArray bytes;
    while (bytes.size() <= limit) {
        const qsizetype kept = bytes.size();
        const qint64 wanted = std::min(kPieceBytes, limit + 1 - kept);
        bytes.resize(kept + wanted);
        const qint64 read = device.read(bytes.data() + kept, wanted);
        if (read < 0) {
            if (error)
                *error = device.errorString();
            return std::nullopt;
        }
        bytes.resize(kept + read);
        if (read == 0)
            break;
    }
    return bytes;
}

} // namespace DeviceReading
