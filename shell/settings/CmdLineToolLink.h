#pragma once

#include <QString>

#include <optional>

// The symbolic link that puts this installation's qb on the user's PATH: ~/.local/bin/qb, which the
// user may write without an administrator. Nothing records the installation but the link itself.
class CmdLineToolLink
{
public:
    // This installation's qb (beside the application's own program) and the user's link to it.
    static CmdLineToolLink forThisInstallation();

    CmdLineToolLink(const QString& toolCopyPath, const QString& linkPath);

    // Empty when this installation has no qb.
    QString toolCopyPath() const { return m_toolCopyPath; }
    QString linkPath() const { return m_linkPath; }

    // True only when the link's own target text is this installation's qb: a link to another copy,
    // or to a further link, is not this installation.
    bool isInstalled() const;
    // Makes the link, or points an existing link at this copy, creating the folder when missing. A
    // file or folder that is not a link is the user's and stays: that is an error, as is a missing
    // copy of the tool. The error's text, or nothing.
    std::optional<QString> install() const;
    // Whether the link's folder is one the user's shell searches.
    bool isLinkFolderOnPath() const;

private:
    QString m_toolCopyPath;
    QString m_linkPath;
};
