#pragma once

#include "library/zip/ZipEntry.h"
#include "library/zip/ZipEntryRecord.h"

#include <QString>

#include <optional>
#include <vector>

// The rules every entry of an archive must pass before a single byte of it is written: a name that
// stays inside the destination folder, a plain file or folder (no link, device or pipe), no
// encryption, and caps on the number of entries and on the bytes they unpack to. Pure, so the rules
// are tested without archives.
namespace ZipEntryCheck {

struct Limits
{
    qsizetype maxEntries = 10000;
    quint64 maxTotalBytes = quint64(1) << 30;
};

// The relative path a stored name stands for; nothing (and *error says why) when the name is not
// valid UTF-8 text, is empty or absolute, holds a NUL or a backslash, or has an empty, "." or ".."
// component.
std::optional<QString> checkedPath(const QByteArray& rawName, QString* error);

// Every entry checked; nothing (and *error names the first offending entry) when one fails, a path
// comes twice, or the archive exceeds the limits.
std::optional<std::vector<ZipEntry>>
checkEntries(const std::vector<ZipEntryRecord>& records, const Limits& limits, QString* error);

} // namespace ZipEntryCheck
