#pragma once

#include <QHash>
#include <QSet>
#include <QString>

// Tells which entries of the Actions folders changed since the last rescan, through inotify, so that
// the rescan before every run checks only those. It watches each folder and each bundle folder in it,
// whose script an editor may rewrite in place without touching the folder. What it cannot vouch for
// (a folder not watched, a folder replaced, a lost event) it reports as not watched, and the caller
// then checks every entry of that folder as before. The kernel queues an event before the change's
// own call returns, so a change made before a rescan is always seen by it. One thread at a time.
class CatalogueFolderWatch
{
public:
    CatalogueFolderWatch();
    ~CatalogueFolderWatch();
    CatalogueFolderWatch(const CatalogueFolderWatch&) = delete;
    CatalogueFolderWatch& operator=(const CatalogueFolderWatch&) = delete;

    // Takes in the events queued since the last call.
    void collect();
    // Starts watching a folder before it is listed; false when it cannot be watched.
    bool watchFolder(const QString& folder);
    // Whether every change to the folder's list of names since watchFolder() has been seen, and the
    // folder is still the one that was watched.
    bool isWatched(const QString& folder) const;
    // Whether the folder's list of names may have changed since the last forgetChanges().
    bool namesChanged(const QString& folder) const;
    // Starts watching a bundle folder before it is read; false for anything but a folder (a link is
    // not followed) or when it cannot be watched.
    bool watchBundle(const QString& bundlePath);
    bool isBundleWatched(const QString& bundlePath) const;
    // Whether the entry at the path may have changed since the last forgetChanges().
    bool entryChanged(const QString& path) const;
    // After a rescan that checked every changed entry.
    void forgetChanges();

private:
    struct Folder
    {
        int descriptor = -1;
        quint64 device = 0;
        quint64 inode = 0;
        bool intact = false;
        bool namesChanged = false;
    };

    void dropEverything();

    int m_inotify = -1;
    QHash<QString, Folder> m_folders;
    QHash<int, QString> m_folderOf;
    QHash<int, QString> m_bundleOf;
    QHash<QString, int> m_bundles;
    QSet<QString> m_changed;
};
