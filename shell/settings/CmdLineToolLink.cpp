/*
 * Finds, makes and checks the symbolic link to this installation's qb. The object holds just two
 * paths, and each query reads the file system or the environment again, so an answer reflects the
 * state at that moment.
 */
#include "CmdLineToolLink.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUuid>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

CmdLineToolLink CmdLineToolLink::forThisInstallation()
{
    const QFileInfo tool(QCoreApplication::applicationDirPath() + QStringLiteral("/qb"));
    // An empty path stands for a missing or non-executable tool; isInstalled() then answers false
    // and install() refuses.
    return CmdLineToolLink(tool.isFile() && tool.isExecutable() ? tool.absoluteFilePath() : QString(),
                           QDir::homePath() + QStringLiteral("/.local/bin/qb"));
}

CmdLineToolLink::CmdLineToolLink(const QString& toolCopyPath, const QString& linkPath)
    : m_toolCopyPath(toolCopyPath)
    , m_linkPath(linkPath)
{
}

bool CmdLineToolLink::isInstalled() const
{
    if (m_toolCopyPath.isEmpty())
        return false;
    std::error_code error;
    // Reads one level of the link without following it. A missing path or an ordinary file sets
    // the error, which counts as not installed.
    const fs::path target = fs::read_symlink(fs::path(m_linkPath.toStdString()), error);
    return !error && QString::fromStdString(target.string()) == m_toolCopyPath;
}

std::optional<QString> CmdLineToolLink::install() const
{
    if (m_toolCopyPath.isEmpty())
        return QCoreApplication::translate("CmdLineToolLink", "This installation of Quillbin has no qb to link to.");
    const QString folder = QFileInfo(m_linkPath).absolutePath();
    if (!QDir().mkpath(folder))
        return QCoreApplication::translate("CmdLineToolLink", "The folder %1 could not be created.").arg(folder);

    const fs::path link(m_linkPath.toStdString());
    std::error_code error;
    // Looks at the link itself, not its target, so a dangling link is still seen as a link and
    // gets replaced. A path with nothing there passes as well.
    const fs::file_status existing = fs::symlink_status(link, error);
    if (fs::exists(existing) && !fs::is_symlink(existing))
        return QCoreApplication::translate("CmdLineToolLink",
                                           "%1 already exists and is not a link, so Quillbin leaves it alone. "
                                           "Move it away and install again.")
            .arg(m_linkPath);

    // Made beside the link and renamed over it, so an old link is replaced in one step.
    const fs::path made(
        (folder + QStringLiteral("/.qb-%1").arg(QUuid::createUuid().toString(QUuid::Id128))).toStdString());
    fs::create_symlink(fs::path(m_toolCopyPath.toStdString()), made, error);
    if (!error)
        fs::rename(made, link, error);
    if (error) {
        // A separate error code keeps the cleanup from overwriting the failure that the message
        // below reports.
        std::error_code ignored;
        fs::remove(made, ignored);
        return QCoreApplication::translate("CmdLineToolLink", "The link %1 could not be made: %2")
            .arg(m_linkPath, QString::fromStdString(error.message()));
    }
    return std::nullopt;
}

bool CmdLineToolLink::isLinkFolderOnPath() const
{
    // Both sides are cleaned so that spelling does not matter: a PATH entry /home/u/.local/bin/
    // matches the folder /home/u/.local/bin. Symbolic links are not resolved.
    const QString folder = QDir::cleanPath(QFileInfo(m_linkPath).absolutePath());
    const QStringList entries = qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return std::any_of(entries.begin(), entries.end(),
                       [&folder](const QString& entry) { return QDir::cleanPath(entry) == folder; });
}
