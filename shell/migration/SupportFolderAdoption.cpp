/*
 * Swaps a folder for a copy of another in steps that can be undone. adopt() has the copier fill a
 * staging folder beside the target, renames the former target aside, renames the staging folder
 * into place, then moves back what only the former target had. Until the second rename succeeds, a
 * failure removes the staging folder and returns false; after it the adoption counts as done, even
 * if the merge fails.
 */
#include "SupportFolderAdoption.h"

#include "platform/core/Logging.h"
#include "platform/core/NativePath.h"
#include "platform/os/DirectoryLocations.h"

#include <QFileInfo>

#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

QString errorText(const std::error_code& code)
{
    return QString::fromLocal8Bit(code.message());
}

// A sibling of the target, so that renaming it into place never crosses a file system.
QString siblingPath(const QString& target, const QString& purpose)
{
    // For a target "/data/App" and the purpose "adopting" this gives "/data/.App-adopting-" and a
    // UUID, so leftovers of an earlier run do not collide with it.
    const QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('-') + purpose + QLatin1Char('-')
        + UUIDGenerator::uuid();
}

void removeQuietly(const fs::path& path)
{
    // The error is dropped on purpose: a failed clean-up must not change the outcome already
    // reached, and a path that does not exist is no error.
    std::error_code code;
    fs::remove_all(path, code);
}

// Moves every entry of `from` that `into` lacks into it, descending into folders both have.
bool moveMissingEntries(const fs::path& from, const fs::path& into, QString* error)
{
    std::error_code code;
    // The entries are listed before any is moved, since renaming files out of a folder while
    // iterating over it may upset the iteration.
    std::vector<fs::directory_entry> entries;
    for (fs::directory_iterator entry(from, code), end; !code && entry != end; entry.increment(code))
        entries.push_back(*entry);
    for (const fs::directory_entry& entry : entries) {
        // Holds a failed listing as well as a failed rename of the entry before; a failure on the
        // last entry is caught after the loop.
        if (code)
            break;
        const fs::path destination = into / entry.path().filename();
        // Does not follow links, so a link in the copy counts as present even when it points
        // nowhere, and is never descended into. With "Actions/a" and "Actions/b" in the former
        // folder and only "Actions/b" in the copy, "a" is moved and the former "b" stays behind,
        // to be removed with its folder.
        const fs::file_status existing = fs::symlink_status(destination);
        if (!fs::exists(existing))
            fs::rename(entry.path(), destination, code);
        else if (fs::is_directory(existing) && entry.is_directory() && !entry.is_symlink()
                 && !moveMissingEntries(entry.path(), destination, error))
            return false;
    }
    if (code) {
        *error = errorText(code);
        return false;
    }
    return true;
}

} // namespace

SupportFolderAdoption::SupportFolderAdoption()
    : m_copier(&SupportFolderAdoption::copyFolder)
{
}

bool SupportFolderAdoption::copyFolder(const QString& source, const QString& destination, QString* error)
{
    std::error_code code;
    // Without copy_symlinks the links would be followed and their targets copied. No overwrite
    // option is given, so a file already at the destination is an error.
    fs::copy(nativePath(source), nativePath(destination), fs::copy_options::recursive | fs::copy_options::copy_symlinks,
             code);
    if (code) {
        *error = errorText(code);
        return false;
    }
    return true;
}

bool SupportFolderAdoption::adopt(const QString& source, const QString& target, QString* error)
{
    const QString staging = siblingPath(target, QStringLiteral("adopting"));
    if (!m_copier(source, staging, error)) {
        removeQuietly(nativePath(staging));
        return false;
    }

    std::error_code code;
    const fs::path targetPath = nativePath(target);
    const bool hadTarget = fs::exists(fs::symlink_status(targetPath));
    const QString aside = siblingPath(target, QStringLiteral("replaced"));
    if (hadTarget) {
        // The former target has to move away first, because a folder cannot be renamed onto one
        // that is not empty.
        fs::rename(targetPath, nativePath(aside), code);
        if (code) {
            *error = errorText(code);
            removeQuietly(nativePath(staging));
            return false;
        }
    }
    fs::rename(nativePath(staging), targetPath, code);
    if (code) {
        *error = errorText(code);
        // Puts the former folder back under its own name; *error already holds the reason the swap
        // failed.
        if (hadTarget) {
            std::error_code restore;
            fs::rename(nativePath(aside), targetPath, restore);
        }
        removeQuietly(nativePath(staging));
        return false;
    }
    if (!hadTarget)
        return true;

    // Kept apart from *error, since the adoption succeeds even when this merge does not.
    QString mergeError;
    if (!moveMissingEntries(nativePath(aside), targetPath, &mergeError)) {
        // The former folder stays where it is, so nothing of it is lost.
        qCWarning(lcShell).noquote()
            << QStringLiteral("Error keeping the former contents of %1, left in %2\n%3").arg(target, aside, mergeError);
        return true;
    }
    removeQuietly(nativePath(aside));
    return true;
}
