#pragma once

#include <QSaveFile>
#include <QString>

#include <memory>

// The file a download is written to: a plain name, new in the folder the caller gave. The body goes to
// a file beside it and takes the name only once it is complete and on disk; until then, and whenever
// the object goes without being committed, that file is removed, so a failed or cancelled download
// leaves nothing behind.
class HttpDownloadFile
{
public:
    // Null, with the reason in error, when the name is not a plain file name, the folder is missing,
    // something already has the name, or the file cannot be made.
    static std::unique_ptr<HttpDownloadFile> create(const QString& folder, const QString& fileName, QString& error);

    QIODevice* device() { return &m_file; }
    QString path() const { return m_file.fileName(); }

    // Gives the written body its name; false, with the reason in error, when it could not be put on disk.
    bool commit(QString& error);

private:
    explicit HttpDownloadFile(const QString& path);

    QSaveFile m_file;
};
