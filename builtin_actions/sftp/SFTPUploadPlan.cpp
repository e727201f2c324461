/*
 * Works out, from the local file system and the action's settings, what an upload sends and under
 * which names; no state is kept between calls. planEntries makes the dropped item's entry with
 * fileEntry and lets appendFolderContents recurse below a folder. SFTPUploadRun relies on the
 * resulting order when it creates remote folders.
 */
#include "SFTPUploadPlan.h"

#include "platform/core/Logging.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace SFTPUploadPlan {

namespace {

void appendFolderContents(const QString& basePath, const QString& folder, QList<SFTPFile>& plan)
{
    // Sorted by name, so that an upload's order does not depend on the file system's.
    const QFileInfoList children
        = QDir(folder).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& child : children) {
        const std::optional<SFTPFile> entry = fileEntry(basePath, child.filePath());
        // QDir::System also lists links whose target is gone; stat fails on them, so they end up
        // here and are skipped.
        if (!entry)
            continue;
        plan.append(*entry);
        // stat follows links, so a link to a folder gets a folder entry of its own, but it is not
        // descended into: a link pointing back up the tree would otherwise recurse without end.
        if (entry->isDirectory && !child.isSymLink())
            appendFolderContents(basePath, child.filePath(), plan);
    }
}

} // namespace

QList<SFTPFile> planEntries(const QString& droppedPath)
{
    QList<SFTPFile> plan;
    const std::optional<SFTPFile> own = fileEntry(droppedPath, droppedPath);
    if (!own)
        return plan;
    plan.append(*own);
    if (own->isDirectory)
        appendFolderContents(droppedPath, droppedPath, plan);
    return plan;
}

std::optional<SFTPFile> fileEntry(const QString& basePath, const QString& itemPath)
{
    struct stat status
    {
    };
    if (::stat(QFile::encodeName(itemPath).constData(), &status) != 0) {
        qCWarning(lcBuiltinActions).noquote() << QStringLiteral("Error processing path %1 for SFTP Upload: fileURL: %2")
                                                     .arg(itemPath, QString::fromLocal8Bit(std::strerror(errno)));
        return std::nullopt;
    }
    // For base /home/me/photos and item /home/me/photos/a/b.jpg the parent is /home/me; cutting it
    // out and dropping the leading slash leaves photos/a/b.jpg.
    QString parent = QFileInfo(basePath).path();
    if (parent == QLatin1String("/"))
        parent.clear();
    QString remotePath = itemPath;
    if (const qsizetype found = remotePath.indexOf(parent); !parent.isEmpty() && found >= 0)
        remotePath.remove(found, parent.size());
    if (remotePath.startsWith(QLatin1Char('/')))
        remotePath.remove(0, 1);
    SFTPFile entry;
    entry.remotePath = remotePath;
    entry.localPath = itemPath;
    entry.isDirectory = S_ISDIR(status.st_mode);
    // Space allocated on disk, not the file's length: 100 bytes held in one 4096-byte block are 8
    // units of 512, so 4096. SFTPUploadRun uses it as a weight for the progress figure.
    entry.size = qint64(status.st_blocks) * 512;
    return entry;
}

QString remoteFolder(const QVariantMap& variables)
{
    const QVariant value = variables.value(QStringLiteral("remote_path"));
    QString folder = value.typeId() == QMetaType::QString ? value.toString() : QString();
    if (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    folder = folder.trimmed();
    // The slash lets callers append an entry's remote path directly; an empty folder must stay
    // empty, or the path would become absolute.
    if (!folder.isEmpty())
        folder += QLatin1Char('/');
    return folder;
}

QString archiveName(const QStringList& droppedPaths)
{
    if (droppedPaths.size() != 1)
        return QStringLiteral("files.zip");
    const QString name = QFileInfo(droppedPaths.first()).fileName();
    // For example, report.final.pdf becomes report.zip.
    return name.section(QLatin1Char('.'), 0, 0) + QStringLiteral(".zip");
}

std::optional<QString> resultURL(const QVariantMap& variables, const QString& localPath)
{
    const QVariant value = variables.value(QStringLiteral("root_url"));
    // A value of another type counts as not set.
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    QString root = value.toString();
    if (root.endsWith(QLatin1Char('/')))
        root.chop(1);
    return root + QLatin1Char('/') + QFileInfo(localPath).fileName();
}

} // namespace SFTPUploadPlan
