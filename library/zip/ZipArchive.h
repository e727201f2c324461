#pragma once

#include "library/zip/ZipEntry.h"
#include "library/zip/ZipEntryCheck.h"

#include <QString>

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

// Reads a zip archive through minizip. Entries are listed and checked as a whole first, and only
// checked entries are ever written: plain files and folders, created without following links and
// never over an existing file. Usable from any one thread at a time.
class ZipArchive
{
public:
    enum class Outcome { Unpacked, Failed, Cancelled };
    // Bytes of the archive processed so far, and the archive's size.
    using ProgressCallback = std::function<void(quint64 processed, quint64 total)>;

    explicit ZipArchive(const QString& path);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    bool open(QString* error);
    // Every entry of the central directory, checked; nothing when one fails (*error says which).
    std::optional<std::vector<ZipEntry>> entries(const ZipEntryCheck::Limits& limits, QString* error);
    // Writes the given entries (taken from entries()) into the folder, which must exist. Stops between
    // blocks once *cancelled is set.
    Outcome extract(const std::vector<ZipEntry>& entries,
                    const QString& folder,
                    const ProgressCallback& progress,
                    const std::atomic_bool* cancelled,
                    QString* error);

private:
    bool extractFile(const ZipEntry& entry,
                     const QString& folder,
                     const std::function<void(quint64 entryBytes)>& progress,
                     const std::atomic_bool* cancelled,
                     bool* wasCancelled,
                     QString* error);

    QString m_path;
    void* m_file = nullptr;
};
