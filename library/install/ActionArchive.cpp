/*
 * Picks the one action bundle out of a zip archive and extracts it. unpack opens the archive,
 * reads its entries under the default limits, passes them through bundleEntries and extracts only
 * what that returns. The choice is finished before extract is called, so an archive refused there
 * puts nothing in the folder.
 */
#include "ActionArchive.h"

#include <QStringList>

namespace ActionArchive {

namespace {

const QString kBundleSuffix = QStringLiteral(".qbbundle");
const QString kResourceForkFolder = QStringLiteral("__MACOSX");

bool isIgnoredTopLevelItem(const QString& name)
{
    return name == kResourceForkFolder || name.startsWith(QLatin1Char('.'));
}

} // namespace

std::optional<std::vector<ZipEntry>>
bundleEntries(const std::vector<ZipEntry>& entries, QString* bundleName, QString* error)
{
    QStringList topLevelItems;
    std::vector<ZipEntry> kept;
    bool bundleIsFolder = false;
    for (const ZipEntry& entry : entries) {
        const QString top = entry.path.section(QLatin1Char('/'), 0, 0);
        // Skipped before counting, so "__MACOSX/x" beside "Tool.qbbundle/run.sh" still leaves one
        // top-level item.
        if (isIgnoredTopLevelItem(top))
            continue;
        if (!topLevelItems.contains(top))
            topLevelItems.append(top);
        // A zip may list files without an entry for their folder, so a deeper path is proof too:
        // "Tool.qbbundle/run.sh" differs from its first part, "Tool.qbbundle". A lone file named
        // "Tool.qbbundle" leaves this false and is refused below.
        if (entry.isDirectory || entry.path != top)
            bundleIsFolder = true;
        kept.push_back(entry);
    }
    if (topLevelItems.isEmpty()) {
        *error = QStringLiteral("the archive holds no action bundle");
        return std::nullopt;
    }
    if (topLevelItems.size() > 1) {
        *error
            = QStringLiteral("the archive holds more than one item: %1").arg(topLevelItems.join(QStringLiteral(", ")));
        return std::nullopt;
    }
    const QString& top = topLevelItems.first();
    if (!top.endsWith(kBundleSuffix, Qt::CaseInsensitive) || !bundleIsFolder) {
        *error = QStringLiteral("the archive's item \"%1\" is not an action bundle folder").arg(top);
        return std::nullopt;
    }
    *bundleName = top;
    return kept;
}

ZipArchive::Outcome unpack(const QString& archivePath,
                           const QString& folder,
                           const ZipArchive::ProgressCallback& progress,
                           const std::atomic_bool* cancelled,
                           QString* error)
{
    ZipArchive archive(archivePath);
    if (!archive.open(error))
        return ZipArchive::Outcome::Failed;
    const std::optional<std::vector<ZipEntry>> entries = archive.entries(ZipEntryCheck::Limits(), error);
    if (!entries)
        return ZipArchive::Outcome::Failed;
    QString bundleName;
    const std::optional<std::vector<ZipEntry>> bundle = bundleEntries(*entries, &bundleName, error);
    if (!bundle)
        return ZipArchive::Outcome::Failed;
    return archive.extract(*bundle, folder, progress, cancelled, error);
}

} // namespace ActionArchive
