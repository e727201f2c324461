#include "CatalogueEntryCache.h"

#include <QDateTime>
#include <QFile>

#include <sys/stat.h>

namespace {

// Far above any file system's time step, so a stamp this old can no longer be matched by a later write.
constexpr qint64 kRacyWindowNanoseconds = 2'000'000'000;

} // namespace

ActionFilePtr CatalogueEntryCache::entry(const QString& path, bool userScript, const Reader& reader)
{
    const Stamp entryStamp = stampOf(path, false);
    auto found = m_entries.find(path);
    if (found != m_entries.end() && !found->racy && found->entry == entryStamp && found->userScript == userScript
        && (found->scriptPath.isEmpty() || stampOf(found->scriptPath, true) == found->script)) {
        found->visited = true;
        return found->prototype ? std::make_shared<ActionFile>(*found->prototype) : nullptr;
    }

    // Stamped before reading: a change made while the entry is read shows at the next rescan.
    Cached cached;
    cached.entry = entryStamp;
    cached.userScript = userScript;
    cached.visited = true;
    if (isBundle(entryStamp)) {
        cached.scriptPath = bundleScriptPath(path);
        if (!cached.scriptPath.isEmpty())
            cached.script = stampOf(cached.scriptPath, true);
    }
    cached.racy = isRecent(cached.entry) || isRecent(cached.script);
    cached.prototype = reader(path);
    ActionFilePtr handedOut = cached.prototype ? std::make_shared<ActionFile>(*cached.prototype) : nullptr;
    m_entries.insert(path, std::move(cached));
    return handedOut;
}

std::optional<ActionFilePtr> CatalogueEntryCache::unchangedEntry(const QString& path, bool userScript)
{
    const auto found = m_entries.find(path);
    if (found == m_entries.end() || found->userScript != userScript || !found->entry.exists
        || S_ISLNK(found->entry.mode))
        return std::nullopt;
    found->visited = true;
    return found->prototype ? std::make_shared<ActionFile>(*found->prototype) : nullptr;
}

bool CatalogueEntryCache::isBundleEntry(const QString& path) const
{
    const auto found = m_entries.constFind(path);
    return found != m_entries.cend() && isBundle(found->entry);
}

void CatalogueEntryCache::forgetUnvisited()
{
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (!it->visited) {
            it = m_entries.erase(it);
            continue;
        }
        it->visited = false;
        ++it;
    }
}

CatalogueEntryCache::Stamp CatalogueEntryCache::stampOf(const QString& path, bool followLinks)
{
    struct stat status
    {
    };
    const QByteArray encoded = QFile::encodeName(path);
    const int result = followLinks ? ::stat(encoded.constData(), &status) : ::lstat(encoded.constData(), &status);
    if (result != 0)
        return {};
    // Nanoseconds, so that two writes within one second still differ; the change time catches a
    // rewrite that put the old modification time back, and a change of permissions.
    return {true,
            unsigned(status.st_mode),
            qint64(status.st_size),
            qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec,
            qint64(status.st_ctim.tv_sec) * 1000000000 + status.st_ctim.tv_nsec,
            quint64(status.st_dev),
            quint64(status.st_ino)};
}

// The script a bundle runs: action.py before action.rb, as the reader chooses. Which of them exists
// changes only with the folder's own time, so an unchanged folder keeps its script.
QString CatalogueEntryCache::bundleScriptPath(const QString& bundlePath)
{
    for (const char* name : {"/action.py", "/action.rb"}) {
        const QString scriptPath = bundlePath + QLatin1String(name);
        if (stampOf(scriptPath, true).exists)
            return scriptPath;
    }
    return {};
}

bool CatalogueEntryCache::isRecent(const Stamp& stamp)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch() * 1000000;
    return stamp.exists && stamp.modified > now - kRacyWindowNanoseconds;
}

bool CatalogueEntryCache::isBundle(const Stamp& stamp)
{
    return stamp.exists && S_ISDIR(stamp.mode);
}
