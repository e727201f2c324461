#pragma once

#include "engine/catalogue/ActionFile.h"

#include <QHash>
#include <QString>

#include <functional>
#include <optional>

// The parsed entries of the Actions folders, each kept with the file status it was read at, so that
// the rescan before every run re-reads only what changed. An unchanged single script costs one lstat;
// an unchanged bundle two, its folder and its script, because an editor may rewrite the script in
// place without touching the folder. An entry modified shortly before it was read is read again at
// every rescan until it is older: file times advance only once per clock tick, so a second write in
// the tick of the read would leave every stamp as it was. Every hand-out is a copy: a record fetched before a rescan
// stays as its holder knew it. One thread at a time.
class CatalogueEntryCache
{
public:
    // Reads and validates the entry at a path; nothing when it is no action.
    using Reader = std::function<ActionFilePtr(const QString& path)>;

    // The entry at the path, read again only when it changed since it was last read as it is asked
    // for now (a user's or an application's action).
    ActionFilePtr entry(const QString& path, bool userScript, const Reader& reader);
    // The entry as last read, without a status check, for a caller that knows the entry has not
    // changed since; nothing when it was never read as asked for now, or is a link, whose target may
    // change where no one watches. Counts as asked for.
    std::optional<ActionFilePtr> unchangedEntry(const QString& path, bool userScript);
    // Whether the entry as last read is a bundle folder (not a link to one).
    bool isBundleEntry(const QString& path) const;
    // Forgets every entry not asked for since the last call, so removed files do not pile up.
    void forgetUnvisited();

private:
    struct Stamp
    {
        bool exists = false;
        unsigned mode = 0;
        qint64 size = 0;
        qint64 modified = 0;
        qint64 changed = 0;
        quint64 device = 0;
        quint64 inode = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct Cached
    {
        Stamp entry;
        QString scriptPath;
        Stamp script;
        bool userScript = false;
        ActionFilePtr prototype;
        bool visited = false;
        bool racy = false;
    };

    static Stamp stampOf(const QString& path, bool followLinks);
    static QString bundleScriptPath(const QString& bundlePath);
    static bool isBundle(const Stamp& stamp);
    static bool isRecent(const Stamp& stamp);

    QHash<QString, Cached> m_entries;
};
