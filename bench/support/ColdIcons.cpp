/*
 * Puts an icon cache on disk into a cold state and counts how cold it became. dropFromPageCache
 * takes each file it can open through flushing, dropping and a count by cachedPages, and adds up
 * the results, so that stillCached can be compared with pages.
 */
#include "ColdIcons.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace ColdIcons {

namespace {

// Pages of the open file in the page cache, by mapping it and asking mincore.
qint64 cachedPages(int descriptor, qint64 size, qint64* pages)
{
    // Pages are counted rounded up: with 4096-byte pages, 4097 bytes take 2.
    const long pageSize = sysconf(_SC_PAGESIZE);
    *pages = (size + pageSize - 1) / pageSize;
    // mmap refuses a length of 0.
    if (size == 0)
        return 0;
    void* mapped = mmap(nullptr, size_t(size), PROT_READ, MAP_SHARED, descriptor, 0);
    if (mapped == MAP_FAILED)
        return *pages;
    std::vector<unsigned char> resident(static_cast<std::size_t>(*pages));
    // Starts from the worst case, so that a failing mincore, like a failing mmap, counts every
    // page as still cached.
    qint64 cached = *pages;
    if (mincore(mapped, size_t(size), resident.data()) == 0) {
        cached = 0;
        for (const unsigned char page : resident)
            cached += page & 1;
    }
    munmap(mapped, size_t(size));
    return cached;
}

} // namespace

bool removeShownCopies(const QString& supportFolder)
{
    QDir shown(supportFolder + QStringLiteral("/Icons/Shown"));
    // A folder that is already missing counts as removed.
    return shown.removeRecursively() && !shown.exists();
}

Dropped dropFromPageCache(const QString& supportFolder)
{
    Dropped dropped;
    QDirIterator files(supportFolder + QStringLiteral("/Icons"), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QByteArray path = QFile::encodeName(files.next());
        const int descriptor = open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0)
            continue;
        // Dirty pages are not dropped: the files just written go out first.
        fdatasync(descriptor);
        // A length of 0 means to the end of the file; the call is only advice, which is why the
        // pages are counted afterwards.
        posix_fadvise(descriptor, 0, 0, POSIX_FADV_DONTNEED);
        qint64 pages = 0;
        dropped.stillCached += cachedPages(descriptor, files.fileInfo().size(), &pages);
        dropped.pages += pages;
        ++dropped.files;
        close(descriptor);
    }
    return dropped;
}

const char* method()
{
    return "posix_fadvise(POSIX_FADV_DONTNEED) on each icon file";
}

} // namespace ColdIcons
