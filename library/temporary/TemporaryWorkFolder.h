#pragma once

#include "platform/os/FileDescriptor.h"

#include <QString>

#include <memory>

// A private "Quillbin-<UUID>" folder in the temporary folder for one download, update check or
// unpacking, removed with everything in it when the object goes, whatever the outcome. While it
// lives, a lock held on a marker file inside tells that it is in use: a crash drops the lock, so the
// next start removes the folders nobody holds any more, and never one a running copy still uses or
// one another part of the application made for files it handed to other programs.
class TemporaryWorkFolder
{
public:
    static inline const QString kMarkerName = QStringLiteral(".quillbin-in-use");

    // Null, with the reason in *error, when the folder or its marker could not be made.
    static std::unique_ptr<TemporaryWorkFolder> create(QString* error);
    ~TemporaryWorkFolder();
    TemporaryWorkFolder(const TemporaryWorkFolder&) = delete;
    TemporaryWorkFolder& operator=(const TemporaryWorkFolder&) = delete;

    const QString& path() const { return m_path; }

    // Removes the work folders of the temporary folder that no process holds, left by a crash.
    static void removeAbandoned();

private:
    TemporaryWorkFolder(QString path, int markerDescriptor);

    QString m_path;
    FileDescriptor m_marker;
};
