#pragma once

#include <QString>

#include <functional>

// Replaces a support folder by a copy of another installation's, safely: the copy is made beside the
// target under a temporary name and renamed into place only once it is whole, so a copy that fails
// halfway leaves the target as it was and no partial folder behind.
class SupportFolderAdoption
{
public:
    // Copies the source folder with everything in it to a destination that does not exist yet; false
    // with *error set when any part fails (what was written is then the caller's to remove).
    using Copier = std::function<bool(const QString& source, const QString& destination, QString* error)>;

    SupportFolderAdoption();

    void setCopier(Copier copier) { m_copier = std::move(copier); }

    // Afterwards the target holds the copy. Entries of the former target that the copy lacks are
    // kept in it (a user's own actions, for example); where both have an entry, the copy's wins.
    // False with *error set when the copy failed; the target is then unchanged.
    bool adopt(const QString& source, const QString& target, QString* error);

    // Copies files, folders and links (as links, never what they point to).
    static bool copyFolder(const QString& source, const QString& destination, QString* error);

private:
    Copier m_copier;
};
