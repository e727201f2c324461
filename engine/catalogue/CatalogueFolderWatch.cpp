/*
 * One inotify queue feeds every answer given here. watchFolder() and watchBundle() file paths
 * under the watch descriptors the kernel returns, collect() maps each queued event back to a path,
 * and the queries read what it recorded; isWatched() also looks at the disk. Changes pile up until
 * forgetChanges(), so a caller collects first, then asks, then forgets.
 */
#include "CatalogueFolderWatch.h"

#include <QFile>

#include <cerrno>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// IN_ATTRIB is there for changes such as chmod, which touch neither content nor names.
constexpr uint32_t kChanges = IN_ATTRIB | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_DELETE_SELF | IN_MODIFY
    | IN_MOVE_SELF | IN_MOVED_FROM | IN_MOVED_TO;

bool statusOf(const QString& path, struct stat& status)
{
    // lstat reports a link as a link, so watchFolder() turns one down, in line with
    // IN_DONT_FOLLOW.
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

} // namespace

// Non-blocking reads let collect() stop at an empty queue. When the call fails, m_inotify is -1
// and both watch functions answer false.
CatalogueFolderWatch::CatalogueFolderWatch()
    : m_inotify(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
}

CatalogueFolderWatch::~CatalogueFolderWatch()
{
    if (m_inotify >= 0)
        ::close(m_inotify);
}

void CatalogueFolderWatch::collect()
{
    if (m_inotify < 0)
        return;
    // Aligned because events are read in place through a cast pointer.
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        const ssize_t length = ::read(m_inotify, buffer, sizeof buffer);
        if (length < 0 && errno == EINTR)
            continue;
        // An empty queue ends here too: the read then fails with EAGAIN.
        if (length <= 0)
            return;
        for (ssize_t offset = 0; offset < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            // Events vary in length, a header plus event->len bytes of padded name. The step comes
            // before the overflow check, whose continue would otherwise read the same event
            // forever.
            offset += ssize_t(sizeof(inotify_event) + event->len);
            // An overflow belongs to no watch (its wd is -1), so it is handled before the lookups:
            // events were lost, and nothing tells for which folder.
            if (event->mask & IN_Q_OVERFLOW) {
                dropEverything();
                continue;
            }
            const QString name = event->len ? QFile::decodeName(event->name) : QString();
            if (const auto folder = m_folderOf.constFind(event->wd); folder != m_folderOf.cend()) {
                Folder& watched = m_folders[*folder];
                if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED))
                    watched.intact = false;
                if (event->mask & (IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO))
                    watched.namesChanged = true;
                // An event for "a.sh" in "/x/Actions" records "/x/Actions/a.sh", so entryChanged()
                // must be asked with the folder spelled as it was given to watchFolder().
                if (!name.isEmpty())
                    m_changed.insert(*folder + QLatin1Char('/') + name);
            } else if (const auto bundle = m_bundleOf.constFind(event->wd); bundle != m_bundleOf.cend()) {
                // Whatever changed inside a bundle, the bundle's own path is recorded.
                m_changed.insert(*bundle);
                // The kernel has removed this watch, so the bundle must stop counting as watched.
                if (event->mask & IN_IGNORED) {
                    m_bundles.remove(*bundle);
                    m_bundleOf.erase(bundle);
                }
            }
        }
    }
}

bool CatalogueFolderWatch::watchFolder(const QString& folder)
{
    struct stat status
    {
    };
    if (m_inotify < 0 || !statusOf(folder, status) || !S_ISDIR(status.st_mode))
        return false;
    const int descriptor
        = ::inotify_add_watch(m_inotify, QFile::encodeName(folder).constData(), kChanges | IN_ONLYDIR | IN_DONT_FOLLOW);
    if (descriptor < 0)
        return false;
    m_folderOf.insert(descriptor, folder);
    // Watching a folder again replaces its record, which makes it intact once more with no name
    // changes noted.
    m_folders.insert(folder, {descriptor, quint64(status.st_dev), quint64(status.st_ino), true, false});
    return true;
}

bool CatalogueFolderWatch::isWatched(const QString& folder) const
{
    const auto found = m_folders.constFind(folder);
    if (found == m_folders.cend() || !found->intact)
        return false;
    // The path may name another folder now (a link changed, a folder moved into its place), whose
    // watch would report nothing.
    struct stat status
    {
    };
    return statusOf(folder, status) && quint64(status.st_dev) == found->device
        && quint64(status.st_ino) == found->inode;
}

bool CatalogueFolderWatch::namesChanged(const QString& folder) const
{
    const auto found = m_folders.constFind(folder);
    // An unknown folder counts as changed, so that the caller lists it.
    return found == m_folders.cend() || found->namesChanged;
}

bool CatalogueFolderWatch::watchBundle(const QString& bundlePath)
{
    if (m_inotify < 0)
        return false;
    const int descriptor = ::inotify_add_watch(m_inotify, QFile::encodeName(bundlePath).constData(),
                                               kChanges | IN_ONLYDIR | IN_DONT_FOLLOW);
    if (descriptor < 0)
        return false;
    // A folder renamed keeps its watch: the watch then answers for the new name.
    if (const auto earlier = m_bundleOf.constFind(descriptor); earlier != m_bundleOf.cend())
        m_bundles.remove(*earlier);
    m_bundleOf.insert(descriptor, bundlePath);
    m_bundles.insert(bundlePath, descriptor);
    return true;
}

bool CatalogueFolderWatch::isBundleWatched(const QString& bundlePath) const
{
    return m_bundles.contains(bundlePath);
}

bool CatalogueFolderWatch::entryChanged(const QString& path) const
{
    return m_changed.contains(path);
}

void CatalogueFolderWatch::forgetChanges()
{
    m_changed.clear();
    for (Folder& folder : m_folders)
        folder.namesChanged = false;
}

void CatalogueFolderWatch::dropEverything()
{
    // The watches stay in place, but isWatched() answers false until watchFolder() is called
    // again.
    for (Folder& folder : m_folders)
        folder.intact = false;
}
