/*
 * Turns the script files and bundles in two Actions folders, together with sharing and built-in
 * actions, into one list of records, and answers lookups from an index over it. A lookup builds
 * the list if none is cached: the folders are scanned, each entry is taken from the entry cache or
 * read, parsed and validated, and the finished list is checked for duplicate names. The entry
 * cache, the folder watch and the listed names outlive the list, which keeps a rebuild cheap. A
 * scan on another thread may fill these three beforehand, and they have no lock, so the build
 * waits for it before touching them. Deleting files leaves the list as it is until the cache is
 * invalidated.
 */
#include "ActionFileParser.h"

#include "engine/EngineHooks.h"
#include "engine/catalogue/ActionHeaderReader.h"
#include "engine/catalogue/GridMembership.h"
#include "engine/catalogue/SharingServiceActions.h"
#include "platform/core/Logging.h"
#include "platform/gui/AlertHelper.h"
#include "platform/os/DirectoryLocations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

// Compared with a suffix already turned to lower case, so this and the next extension must stay in
// lower case to match.
const QString kBundleExtension = QStringLiteral("qbbundle");
const QString kScriptExtension = QStringLiteral("quillbin");
const QString kAddOnActionsPane = QStringLiteral("Add-on Actions");
// 16,777,216 bytes; a script of exactly this size is still read, since the test refuses only
// larger ones.
constexpr qint64 kMaximumScriptSize = 16 * 1024 * 1024;

// Whether the path's real location lies inside the folder (both resolved through any links).
bool liesInside(const QString& path, const QString& folder)
{
    // The canonical path is empty when the folder does not exist, and the test below then answers
    // false.
    const QString realFolder = QFileInfo(folder).canonicalFilePath();
    // The entry itself may be a link, which is removed as such: only its folder is resolved.
    const QString realParent = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    const QString name = QFileInfo(path).fileName();
    if (realFolder.isEmpty() || realParent.isEmpty() || name.isEmpty() || name == QLatin1String(".")
        || name == QLatin1String(".."))
        return false;
    // The added slash keeps siblings out: with the folder "/home/u/Actions", a parent
    // "/home/u/Actions/Old" is inside, but "/home/u/ActionsOld" is not, although it starts with
    // the same text.
    return realParent == realFolder || realParent.startsWith(realFolder + QLatin1Char('/'));
}

// The names in a folder, read without a status call for each: the cache makes the one it needs.
QStringList entryNames(const QString& folder)
{
    // Stays empty when the folder cannot be opened, so callers cannot tell that from an empty
    // folder.
    QStringList names;
    DIR* directory = ::opendir(QFile::encodeName(folder).constData());
    if (!directory)
        return names;
    // The two dot entries must be left out: removeEntry() recurses into the names it gets and
    // would otherwise enter the same folder again, or its parent.
    while (const dirent* entry = ::readdir(directory)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0)
            names.append(QFile::decodeName(name));
    }
    ::closedir(directory);
    return names;
}

// Removes a file, a link (never what it points to) or a folder with everything in it; *error names
// the first item that stayed and why.
bool removeEntry(const QString& path, QString* error)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat status
    {
    };
    // lstat() describes the link itself, so a link to a folder goes to unlink() and the folder
    // behind it is left alone. A path that lstat() cannot read goes there too, and the failing
    // unlink() supplies the reason.
    if (::lstat(native.constData(), &status) == 0 && S_ISDIR(status.st_mode)) {
        // The names are collected and the listing closed before anything is removed. The first
        // failure ends the whole removal with the message of the innermost item, and what was
        // removed before it stays removed.
        for (const QString& name : entryNames(path)) {
            if (!removeEntry(path + QLatin1Char('/') + name, error))
                return false;
        }
        // rmdir() takes only an empty folder, hence the contents first. On failure control drops
        // to the message below, which reads errno.
        if (::rmdir(native.constData()) == 0)
            return true;
    } else if (::unlink(native.constData()) == 0) {
        return true;
    }
    *error = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    return false;
}

// Where an entry of the catalogue comes from: its file or folder, or the application itself.
QString place(const ActionFile& actionFile)
{
    if (!actionFile.taskPath().isEmpty())
        return actionFile.taskPath();
    return actionFile.isBuiltInAction() ? QStringLiteral("(built into Quillbin)")
                                        : QStringLiteral("(a sharing action of Quillbin)");
}

} // namespace

ActionFileParser::ActionFileParser() = default;

// The list made by this scan is thrown away; what counts is that the entry cache, the folder watch
// and the names are filled. Nothing else may use those three until buildCatalogue() has waited.
void ActionFileParser::prefetchEntries()
{
    // The future stays valid until buildCatalogue() takes its result, so a second call before that
    // starts no second scan.
    if (m_prefetch.valid())
        return;
    // Both locations are asked for on the calling thread and copied into the task.
    const QString internalFolder = DirectoryLocations::internalActionsDirectory();
    const QString userFolder = DirectoryLocations::userActionsDirectory();
    try {
        m_prefetch = std::async(std::launch::async, [this, internalFolder, userFolder] {
            ActionFileList unused;
            scanFolders(internalFolder, userFolder, unused);
        });
    } catch (const std::system_error& error) {
        // Without a thread the first catalogue scans everything itself, as it would have anyway.
        qCWarning(lcEngine).noquote() << "Scanning the actions at the first catalogue instead:" << error.what();
    }
}

const ActionFileList& ActionFileParser::actionFiles()
{
    return catalogue().actionFiles;
}

const ActionFileParser::Catalogue& ActionFileParser::catalogue()
{
    if (m_actionsCached)
        return *m_actionsCached;
    // Built apart and moved into the cache at the end, so an exception on the way leaves no
    // half-filled catalogue behind.
    Catalogue built;
    built.actionFiles = buildCatalogue();
    built.byName.reserve(built.actionFiles.size());
    built.byTaskPath.reserve(built.actionFiles.size());
    for (const ActionFilePtr& actionFile : std::as_const(built.actionFiles)) {
        // The first entry of a name or path wins, as in the list.
        if (!built.byName.contains(actionFile->actionName()))
            built.byName.insert(actionFile->actionName(), actionFile);
        // Entries without a task path share the empty key, so only the first of them is indexed.
        // The keys are copies: changing a record's name or path later does not move it in the
        // index.
        if (!built.byTaskPath.contains(actionFile->taskPath()))
            built.byTaskPath.insert(actionFile->taskPath(), actionFile);
    }
    return m_actionsCached.emplace(std::move(built));
}

// Drops the list and its index only. The entry cache, the watch and the folder names stay, so the
// next lookup rescans without reading every script again.
void ActionFileParser::invalidateActionsCache()
{
    m_actionsCached.reset();
}

ActionFileList ActionFileParser::buildCatalogue()
{
    // Blocks until the other thread is done, and rethrows an exception that ended its scan. It
    // must come before scanFolders(), which uses the same members.
    if (m_prefetch.valid())
        m_prefetch.get();
    ActionFileList actionFiles;
    scanFolders(DirectoryLocations::internalActionsDirectory(), DirectoryLocations::userActionsDirectory(),
                actionFiles);
    // Appended after the folder entries, so a script with the same name as a sharing or built-in
    // action is the one lookups find.
    actionFiles.append(SharingServiceActions::sharingServiceActionFiles());
    for (const std::shared_ptr<ActionInfo>& info : m_builtInActions.availableActions())
        actionFiles.append(std::make_shared<ActionFile>(*info));
    // When the check is skipped, the duplicate names remembered from the last check stay as they
    // were.
    if (!m_skipDuplicatesCheck)
        checkForDuplicateActionFiles(actionFiles);
    return actionFiles;
}

// The order matters: the watch is collected before the folders ask it what changed, and its
// changes are forgotten only after both have asked. Unvisited cache entries are also dropped after
// both, since the second folder's entries are not asked for until then.
void ActionFileParser::scanFolders(const QString& internalFolder,
                                   const QString& userFolder,
                                   ActionFileList& actionFiles)
{
    m_folderWatch.collect();
    appendFolderEntries(internalFolder, userFolder, actionFiles);
    appendFolderEntries(userFolder, userFolder, actionFiles);
    m_entryCache.forgetUnvisited();
    m_folderWatch.forgetChanges();
}

void ActionFileParser::appendFolderEntries(const QString& folder,
                                           const QString& userFolder,
                                           ActionFileList& actionFiles)
{
    if (folder.isEmpty())
        return;
    // Kept from before watchFolder(), so the scan that starts a watch still lists the folder and
    // goes through the reader path for its entries. A folder that is not watched is listed anew at
    // each scan.
    const bool watched = m_folderWatch.isWatched(folder);
    // Watched before it is listed or read, so that a change made meanwhile shows at the next rescan.
    if (!watched)
        m_folderWatch.watchFolder(folder);
    QStringList& names = m_folderNames[folder];
    if (!watched || m_folderWatch.namesChanged(folder)) {
        // Sorted by name: the order of a folder listing is undefined here, and shadowing and duplicate
        // reports must not change from one scan to the next.
        names = entryNames(folder);
        std::sort(names.begin(), names.end());
    }
    const bool userScripts = QDir::cleanPath(folder) == QDir::cleanPath(userFolder);
    // Reading and validating are one step for the cache, so a reused record already carries its
    // validation result.
    const auto reader = [&userFolder](const QString& path) {
        return readValidatedEntry(path, userFolder);
    };
    for (const QString& name : std::as_const(names)) {
        if (name.startsWith(QLatin1Char('.')))
            continue;
        const QString path = folder + QLatin1Char('/') + name;
        // Two kinds of nothing: an empty optional means the entry must be looked at again, while a
        // null pointer inside it means the entry is known not to be an action.
        std::optional<ActionFilePtr> actionFile;
        // The cached record is used unseen only if the folder was watched before this scan, no
        // change was reported for the path and, for a bundle, the bundle has its own watch.
        // Without the last condition, an edit to the "action.py" inside it could go unnoticed.
        if (watched && !m_folderWatch.entryChanged(path)
            && (!m_entryCache.isBundleEntry(path) || m_folderWatch.isBundleWatched(path)))
            actionFile = m_entryCache.unchangedEntry(path, userScripts);
        if (!actionFile) {
            // Fails at once for anything but a folder.
            m_folderWatch.watchBundle(path);
            actionFile = m_entryCache.entry(path, userScripts, reader);
        }
        // Records without a name are left out of the list, but named ones that failed validation
        // stay in, marked as failed.
        if (*actionFile && !(*actionFile)->actionName().isEmpty())
            actionFiles.append(*actionFile);
    }
}

ActionFilePtr ActionFileParser::readValidatedEntry(const QString& path, const QString& userFolder)
{
    ActionFilePtr actionFile = readEntry(path, userFolder);
    if (!actionFile)
        return nullptr;
    QString problems;
    // No alert here, because this also runs on the thread started by prefetchEntries(); the
    // problems are stored in the record to be shown later.
    const bool valid = validateMetaData(*actionFile, false, &problems);
    actionFile->setMetaValidationFailed(!valid);
    actionFile->setMetaValidationErrors(valid ? QString() : problems);
    return actionFile;
}

void ActionFileParser::checkForDuplicateActionFiles(const ActionFileList& actionFiles)
{
    QHash<QString, ActionFilePtr> firstWithName;
    QStringList duplicates;
    // Each duplicate with where it lies and where the entry that lookups find lies.
    QStringList duplicatePlaces;
    for (const ActionFilePtr& actionFile : actionFiles) {
        const QString& name = actionFile->actionName();
        const auto first = firstWithName.constFind(name);
        if (first == firstWithName.cend()) {
            firstWithName.insert(name, actionFile);
            continue;
        }
        // Each entry after the first adds one line: the names A, B, A, A give the duplicates A, A,
        // both paired with the place of the first A.
        duplicates.append(name);
        duplicatePlaces.append(QStringLiteral("  %1\n  %2\n").arg(place(**first), place(*actionFile)));
    }

    // The alert appears only when the duplicates differ from the last check. Successive results
    // [A], [A], [], [A] alert at the first and the last, because the empty result is remembered
    // too.
    const bool changed = duplicates != m_lastDuplicateActionFileNames;
    m_lastDuplicateActionFileNames = duplicates;
    if (!changed || duplicates.isEmpty())
        return;

    AlertHelper::Alert alert;
    alert.style = AlertHelper::Style::Critical;
    if (duplicates.size() == 1) {
        const QString& name = duplicates.first();
        alert.title = QStringLiteral("Duplicate action bundles named '%1' detected").arg(name);
        alert.message
            = QStringLiteral("There are currently multiple Quillbin action bundles with the name '%1'.\n\n").arg(name)
            + duplicatePlaces.first()
            + QStringLiteral("\nYou must either rename or delete one as each action bundle must have a unique name.");
    } else {
        QString list;
        for (qsizetype index = 0; index < duplicates.size(); ++index)
            list += QStringLiteral("-%1\n").arg(duplicates.at(index)) + duplicatePlaces.at(index);
        alert.title = QStringLiteral("Duplicate action bundle names detected");
        alert.message
            = QStringLiteral("The following action bundles have duplicates with the same name:\n\n%1\nYou must either "
                             "rename or delete the duplicates.")
                  .arg(list);
    }
    // The alert does not wait for the user; the settings open once it is dismissed.
    AlertHelper::open(alert,
                      [](int) { EngineHooks::shared().settings.showSettingsWithViewIdentifier(kAddOnActionsPane); });
}

ActionFileList ActionFileParser::getUserActionFiles()
{
    ActionFileList userActionFiles;
    for (const ActionFilePtr& actionFile : actionFiles())
        if (actionFile->isUserScript())
            userActionFiles.append(actionFile);
    return userActionFiles;
}

// Gives a null pointer for an unknown name; the match is exact, including case.
ActionFilePtr ActionFileParser::getActionWithType(const QString& name)
{
    return catalogue().byName.value(name);
}

ActionFilePtr ActionFileParser::getActionWithTaskPath(const QString& path)
{
    return catalogue().byTaskPath.value(path);
}

ActionFileList ActionFileParser::getActionsWithPreferredOrder(const QStringList& names)
{
    // A copy, so reordering and removing leave the cached catalogue alone.
    ActionFileList ordered = actionFiles();
    // Entries before this index are those already placed, in the order asked for. With the list A,
    // B, C, D and the names C, A, C: C moves to 0, A is put at 1, and the second C is found at 0,
    // below 2, and skipped.
    qsizetype insertionIndex = 0;
    for (const QString& name : names) {
        const ActionFilePtr actionFile = getActionWithType(name);
        if (!actionFile)
            continue;
        const qsizetype index = ordered.indexOf(actionFile);
        // A name listed twice has already been placed, or left out, by its first mention.
        if (index < insertionIndex)
            continue;
        // Taken out before the grid is asked, so a sharing action that is already there is simply
        // not put back. A later mention of it gets index -1 and is skipped as well.
        ordered.removeAt(index);
        if (actionFile->isSharingService() && m_gridMembership
            && m_gridMembership->hasAddedActionWithType(actionFile->actionName()))
            continue;
        ordered.insert(insertionIndex++, actionFile);
    }
    ordered.removeIf([](const ActionFilePtr& actionFile) { return actionFile->isUnavailable(); });
    return ordered;
}

QString ActionFileParser::getUniqueNameForCopiedActionWithPrefix(const QString& name)
{
    if (!getActionWithType(name))
        return name;
    // With "Copy" and "Copy 2" taken the answer is "Copy 3". Names are checked against the cached
    // catalogue, so two calls with no rebuild between them give the same name.
    for (qint64 counter = 2;; ++counter) {
        const QString candidate = QStringLiteral("%1 %2").arg(name, QString::number(counter));
        if (!getActionWithType(candidate))
            return candidate;
    }
}

bool ActionFileParser::deleteActionFiles(const ActionFileList& actionFiles)
{
    const QString userFolder = DirectoryLocations::userActionsDirectory();
    // Each action that stayed, with why.
    QStringList names;
    QStringList reasons;
    // Adds to both lists together, as the alerts below pair them by index. A failure does not stop
    // the loop, so the remaining actions are still deleted.
    const auto stayed
        = [&](const ActionFile& actionFile, const QString& path, const QString& reason) {
              qCWarning(lcEngine).noquote()
                  << QStringLiteral("Error deleting user action with path %1: %2").arg(path, reason);
              names.append(actionFile.actionName().isEmpty() ? QFileInfo(path).fileName() : actionFile.actionName());
              reasons.append(reason);
          };
    for (const ActionFilePtr& actionFile : actionFiles) {
        const QString path = actionFile->taskPath();
        // Built-in and sharing entries have no file; they are passed over and do not count as
        // failures.
        if (path.isEmpty())
            continue;
        const QFileInfo info(path);
        // exists() follows links and is false for one whose target is gone, so the link is tested
        // separately and can still be deleted. An entry that has already disappeared counts as
        // deleted.
        if (!info.exists() && !info.isSymLink())
            continue;
        // Only the user's own actions are ever deleted; a record whose path leads elsewhere (the
        // application's actions, or a folder reached through a link) is refused.
        if (!liesInside(path, userFolder)) {
            stayed(*actionFile, path, QStringLiteral("%1 is not in your Actions folder.").arg(path));
            continue;
        }
        QString error;
        if (!removeEntry(path, &error))
            stayed(*actionFile, path, QStringLiteral("%1 could not be removed: %2.").arg(path, error));
    }
    if (names.isEmpty())
        return true;
    if (names.size() == 1) {
        AlertHelper::showCriticalAlertWithTitle(QStringLiteral("%1 could not be deleted").arg(names.first()),
                                                reasons.first());
        return false;
    }
    QString list;
    for (qsizetype index = 0; index < names.size(); ++index)
        list += QStringLiteral("- %1: %2\n").arg(names.at(index), reasons.at(index));
    AlertHelper::showCriticalAlertWithTitle(QStringLiteral("%1 actions could not be deleted").arg(names.size()), list);
    return false;
}

// Reads the entry afresh, past the cache, and does not validate it: the record's validation fields
// keep their defaults.
ActionFilePtr ActionFileParser::processPath(const QString& path)
{
    return readEntry(path, DirectoryLocations::userActionsDirectory());
}

ActionFilePtr ActionFileParser::readEntry(const QString& path, const QString& userFolder)
{
    const QFileInfo info(path);
    // The entry's own type decides: links are never followed.
    if (info.fileName().startsWith(QLatin1Char('.')) || info.isSymLink())
        return nullptr;

    // Only the part after the last dot counts, in either case: "My.Tool.QUILLBIN" gives
    // "quillbin".
    const QString extension = info.suffix().toLower();
    // Only an entry directly in the user's folder counts. For a bundle this is judged from the
    // bundle's path, because the script's own folder is the bundle.
    const bool userScript = QDir::cleanPath(info.absolutePath()) == QDir::cleanPath(userFolder);

    if (info.isDir() && extension == kBundleExtension) {
        const QString pythonScript = path + QStringLiteral("/action.py");
        const QString rubyScript = path + QStringLiteral("/action.rb");
        // When both scripts exist, "action.py" is the one read.
        const bool isPython = QFileInfo::exists(pythonScript);
        if (!isPython && !QFileInfo::exists(rubyScript))
            return nullptr;
        ActionFilePtr actionFile = parseFile(isPython ? pythonScript : rubyScript, userScript);
        if (!actionFile)
            return nullptr;
        actionFile->setBundlePath(path);
        actionFile->setIsBundle(true);
        actionFile->setIsPythonAction(isPython);
        // The task path is the bundle folder, not the script in it, so deleting the action removes
        // the whole bundle.
        actionFile->setTaskPath(path);
        return actionFile;
    }
    if (info.isFile() && extension == kScriptExtension) {
        ActionFilePtr actionFile = parseFile(path, userScript);
        if (actionFile)
            actionFile->setTaskPath(path);
        return actionFile;
    }
    return nullptr;
}

ActionFilePtr ActionFileParser::parseFile(const QString& path, bool userScript)
{
    // A pipe or a device named like a script would block the catalogue or never end, and a huge file
    // would be read whole: neither is an action script.
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kMaximumScriptSize) {
        qCWarning(lcEngine).noquote() << QStringLiteral("Error reading file at %1\n%2")
                                             .arg(path,
                                                  info.isFile()
                                                      ? QStringLiteral("The file is too large for an action script.")
                                                      : QStringLiteral("It is not a regular file."));
        return nullptr;
    }
    QFile file(path);
    // Read whole in one call, without the copy through the device's buffer.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        qCWarning(lcEngine).noquote() << QStringLiteral("Error reading file at %1\n%2").arg(path, file.errorString());
        return nullptr;
    }
    QString error;
    std::optional<ActionHeader> header = ActionHeaderReader::parseScript(file.readAll(), &error);
    if (!header) {
        qCWarning(lcEngine).noquote() << QStringLiteral("Error reading file at %1\n%2").arg(path, error);
        return nullptr;
    }
    // The record has no task path yet; readEntry() sets it, so a direct caller of parseFile() gets
    // an entry with an empty one.
    auto actionFile = std::make_shared<ActionFile>(std::move(*header));
    actionFile->setIsUserScript(userScript);
    return actionFile;
}

bool ActionFileParser::validateMetaData(const ActionFile& actionFile, bool displayErrors, QString* validationErrors)
{
    const QString problems = ActionHeaderReader::validationErrors(actionFile.header());
    if (problems.isEmpty())
        return true;
    if (displayErrors)
        AlertHelper::showCriticalAlertWithTitle(
            QStringLiteral("Invalid Action Meta Data"),
            QStringLiteral("The action script you are trying to add contains invalid or missing meta data. The "
                           "following problems were found:\n\n%1")
                .arg(problems));
    // Written only when problems were found, so a caller must not expect it to be cleared on
    // success; null is accepted when the text is not wanted.
    if (validationErrors)
        *validationErrors = problems;
    return false;
}
