#pragma once

#include <QString>

#include <optional>

// The Trash an item goes to, chosen as the freedesktop Trash specification says: the home Trash
// ($XDG_DATA_HOME/Trash) for an item on its file system; otherwise, since a trashed item is renamed
// and never copied, a Trash at the top of the item's own file system: "$topdir/.Trash/$uid" when the
// administrator made "$topdir/.Trash" a sticky folder, else "$topdir/.Trash-$uid".
class TrashDirectory
{
public:
    // The Trash for the item at `path` (an absolute, clean path; a link is not followed), with its
    // "files" and "info" folders made; nothing, with the reason in `error`, when there is none to use.
    static std::optional<TrashDirectory> forItem(const QString& path, QString* error);

    QString filesFolder() const { return m_path + QStringLiteral("/files"); }
    QString infoFolder() const { return m_path + QStringLiteral("/info"); }
    // What the info file records for the item: its absolute path in the home Trash, and in a Trash on
    // another file system its path from that file system's top, so that it still fits when the file
    // system is mounted elsewhere.
    QString originalPath(const QString& path) const;

private:
    TrashDirectory(const QString& path, const QString& topDirectory);

    QString m_path;
    QString m_topDirectory; // empty for the home Trash
};
