/*
 * Wraps a QSaveFile so that a download appears under its name only when commit succeeds; create
 * checks the name, the folder and the target in that order before it opens anything, and both
 * report failures as text translated in HttpClient's context.
 */
#include "HttpDownloadFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

HttpDownloadFile::HttpDownloadFile(const QString& path)
    : m_file(path)
{
}

std::unique_ptr<HttpDownloadFile>
HttpDownloadFile::create(const QString& folder, const QString& fileName, QString& error)
{
    const auto tr = [](const char* text) {
        return QCoreApplication::translate("HttpClient", text);
    };
    // Refusing separators and the two dot names keeps the joined path directly inside the folder.
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')) || fileName == QLatin1String(".")
        || fileName == QLatin1String("..")) {
        error = tr("\"%1\" is not a file name.").arg(fileName);
        return nullptr;
    }
    if (!QFileInfo(folder).isDir()) {
        error = tr("The download folder %1 does not exist.").arg(folder);
        return nullptr;
    }
    const QString path = QDir(folder).filePath(fileName);
    // The finished file replaces whatever has its name, and through a link would land elsewhere.
    const QFileInfo existing(path);
    // exists() follows links and is false for one whose target is missing, so links are tested
    // separately.
    if (existing.exists() || existing.isSymLink()) {
        error = tr("%1 already exists.").arg(path);
        return nullptr;
    }
    std::unique_ptr<HttpDownloadFile> file(new HttpDownloadFile(path));
    if (!file->m_file.open(QIODevice::WriteOnly)) {
        error = tr("%1 could not be written: %2").arg(path, file->m_file.errorString());
        return nullptr;
    }
    return file;
}

bool HttpDownloadFile::commit(QString& error)
{
    if (m_file.commit())
        return true;
    error = QCoreApplication::translate("HttpClient", "%1 could not be written: %2").arg(path(), m_file.errorString());
    return false;
}
