#pragma once

#include <QString>

// What a user's first opening of the grid meets: no small copies of the icons made yet, and icon files
// that are not in the page cache. The whole machine's cache is left alone (dropping it would need
// privileges and would slow everything else running): only the icon cache's own files leave it.
namespace ColdIcons {

// Removes the small copies ("Icons/Shown") of the support folder's icon cache; false when they stay.
bool removeShownCopies(const QString& supportFolder);

struct Dropped
{
    int files = 0;
    qint64 pages = 0;
    // Pages still in the page cache afterwards, as mincore tells.
    qint64 stillCached = 0;
};

// Writes out and drops from the page cache every file of the support folder's icon cache, small copies
// included, with posix_fadvise(POSIX_FADV_DONTNEED).
Dropped dropFromPageCache(const QString& supportFolder);

// How dropFromPageCache drops the files, for a benchmark to say.
const char* method();

} // namespace ColdIcons
