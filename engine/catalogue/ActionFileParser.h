#pragma once

#include "engine/catalogue/ActionFile.h"
#include "engine/catalogue/BuiltInActions.h"
#include "engine/catalogue/CatalogueEntryCache.h"
#include "engine/catalogue/CatalogueFolderWatch.h"
#include "platform/core/SharedInstance.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <future>
#include <optional>

class GridMembership;

// The one catalogue of every action the application can run, in this order: the actions of the
// application's own Actions folder, those of the user's Actions folder, the sharing actions and the
// built-in actions. Lookups return the first match, so earlier blocks shadow later ones. The list is
// built when first asked for and kept until invalidateActionsCache(); a rebuild reads again only the
// entries whose files changed, which the folders' watch tells without a status call for the others,
// and lookups by name or path go through an index. Main thread only, but for the scan that
// prefetchEntries() starts.
class ActionFileParser : public SharedInstance<ActionFileParser>
{
public:
    static ActionFileParser& sharedActionFileParser() { return shared(); }

    ActionFileParser();

    // Scans the Actions folders on another thread, so that the first catalogue, which waits for that
    // scan, is built as a rescan that reads again only what changed since. Start-up calls it early.
    void prefetchEntries();
    // The catalogue; the reference is valid until the next invalidateActionsCache().
    const ActionFileList& actionFiles();
    void invalidateActionsCache();
    void checkForDuplicateActionFiles(const ActionFileList& actionFiles);
    ActionFileList getUserActionFiles();
    ActionFilePtr getActionWithType(const QString& name);
    ActionFilePtr getActionWithTaskPath(const QString& path);
    // The whole catalogue with the named entries first, in the given order; sharing actions already
    // on the grid and actions unavailable on this system are left out.
    ActionFileList getActionsWithPreferredOrder(const QStringList& names);
    // The name itself when unused, else the first unused "name N" from N = 2.
    QString getUniqueNameForCopiedActionWithPrefix(const QString& name);
    // Removes the entries' folders and files that lie in the user's Actions folder; the cache stays.
    // An entry that stays (outside that folder, or not removable) is logged and shown in one alert
    // with its reason, and the result is false.
    bool deleteActionFiles(const ActionFileList& actionFiles);
    bool skipDuplicatesCheck() const { return m_skipDuplicatesCheck; }
    void setSkipDuplicatesCheck(bool skip) { m_skipDuplicatesCheck = skip; }
    const QStringList& lastDuplicateActionFileNames() const { return m_lastDuplicateActionFileNames; }

    // Reads a bundle or single script; nothing for any other kind of entry or an unreadable script.
    static ActionFilePtr processPath(const QString& path);
    static ActionFilePtr parseFile(const QString& path, bool userScript);
    // True when the header is valid; otherwise optionally shows the alert and hands out the problems.
    static bool validateMetaData(const ActionFile& actionFile, bool displayErrors, QString* validationErrors);

    // The grid database, asked by getActionsWithPreferredOrder(); without one no action is on the grid.
    void setGridMembership(const GridMembership* gridMembership) { m_gridMembership = gridMembership; }

private:
    // The list with its first entry for each name and for each task path.
    struct Catalogue
    {
        ActionFileList actionFiles;
        QHash<QString, ActionFilePtr> byName;
        QHash<QString, ActionFilePtr> byTaskPath;
    };

    const Catalogue& catalogue();
    ActionFileList buildCatalogue();
    void scanFolders(const QString& internalFolder, const QString& userFolder, ActionFileList& actionFiles);
    void appendFolderEntries(const QString& folder, const QString& userFolder, ActionFileList& actionFiles);
    static ActionFilePtr readEntry(const QString& path, const QString& userFolder);
    static ActionFilePtr readValidatedEntry(const QString& path, const QString& userFolder);

    QStringList m_lastDuplicateActionFileNames;
    bool m_skipDuplicatesCheck = false;
    std::optional<Catalogue> m_actionsCached;
    CatalogueEntryCache m_entryCache;
    CatalogueFolderWatch m_folderWatch;
    // Each Actions folder's names as last listed, sorted.
    QHash<QString, QStringList> m_folderNames;
    BuiltInActions m_builtInActions;
    const GridMembership* m_gridMembership = nullptr;
    // The scan started by prefetchEntries(); it alone uses the cache, the watch and the folders'
    // names until it is waited for. Last, so that it ends before what it uses goes.
    std::future<void> m_prefetch;
};
