#pragma once

#include "library/zip/ZipArchive.h"
#include "library/zip/ZipEntry.h"

#include <QString>

#include <atomic>
#include <optional>
#include <vector>

// A zipped action bundle: an archive whose one top-level item is a ".qbbundle" folder. The folders
// and dot files that archivers add beside it ("__MACOSX", ".DS_Store") are left out; anything else
// beside the bundle makes the archive ambiguous, and it is refused.
namespace ActionArchive {

// The entries of the one bundle folder, with its name in *bundleName; nothing when the archive does
// not hold exactly one bundle folder (*error says why).
std::optional<std::vector<ZipEntry>>
bundleEntries(const std::vector<ZipEntry>& entries, QString* bundleName, QString* error);

// Checks every entry of the archive and then writes the bundle folder into the folder.
ZipArchive::Outcome unpack(const QString& archivePath,
                           const QString& folder,
                           const ZipArchive::ProgressCallback& progress,
                           const std::atomic_bool* cancelled,
                           QString* error);

} // namespace ActionArchive
