/*
 * Moves a damaged database and its SQLite companion files to a free name in the same folder. The
 * main file goes first, and if that fails the companions stay where they are.
 */
#include "DamagedDatabaseFiles.h"

#include <QFile>
#include <QFileInfo>

namespace {

const char* const kCompanionSuffixes[] = {"-journal", "-wal", "-shm"};

QString freeAsidePath(const QString& path, const QDateTime& now)
{
    const QString base = path + QStringLiteral(".corrupt-") + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString candidate = base;
    // exists() follows links, so a dangling link needs its own test. With the base name taken the
    // next tries end in "-2", then "-3".
    for (int counter = 2; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++counter)
        candidate = base + QLatin1Char('-') + QString::number(counter);
    return candidate;
}

} // namespace

QString DamagedDatabaseFiles::setAside(const QString& path, const QDateTime& now, QString* error)
{
    error->clear();
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return {};
    const QString aside = freeAsidePath(path, now);
    QFile file(path);
    if (!file.rename(aside)) {
        *error = QStringLiteral("Cannot move %1 to %2: %3").arg(path, aside, file.errorString());
        return {};
    }
    for (const char* suffix : kCompanionSuffixes) {
        const QString companion = path + QLatin1String(suffix);
        if (!QFileInfo::exists(companion))
            continue;
        QFile companionFile(companion);
        // The companion takes the new main name plus its suffix, which keeps the set together; it
        // is deleted only when it cannot be moved.
        if (!companionFile.rename(aside + QLatin1String(suffix)) && !companionFile.remove()) {
            *error = QStringLiteral("Cannot move %1 aside: %2").arg(companion, companionFile.errorString());
            break;
        }
    }
    return aside;
}
