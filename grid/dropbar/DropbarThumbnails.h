#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QString>
#include <QThreadPool>

// The thumbnails of the Drop Bar stacks, one PNG file per stack in the support folder's
// "Drop Bar Thumbnails", named by the stack's uuid. They live beside the settings rather than in
// them because the settings file is written whole at every change.
//
// A thumbnail is read when first asked for, that is when its stack is drawn, and the last few hundred
// read stay in memory, so redrawing and rebuilding the grid decode nothing again while a Drop Bar of
// thousands of stacks never holds all their pictures. Images set in this session are kept. Encoding
// and writing files, and deleting them, happen on a thread of their own, one after another in the
// order asked, so the main thread never waits for the disk and a deletion never overtakes the write
// before it. Main thread only.
class DropbarThumbnails
{
public:
    DropbarThumbnails();
    // Waits for the files still being written or deleted.
    ~DropbarThumbnails();

    static QString thumbnailsDirectory();

    // The stack's thumbnail; null when it has none. A uuid that is not one names no file.
    QImage thumbnail(const QString& uuid);
    // Replaces the stack's thumbnail, or removes it for a null image.
    void setThumbnail(const QString& uuid, const QImage& image);
    void removeThumbnail(const QString& uuid);
    // Removes every thumbnail file whose stack is not among these.
    void removeThumbnailsExcept(const QSet<QString>& uuids);

private:
    static QString filePath(const QString& uuid);

    // Set in this session, by upper-case uuid; a null image for a file being deleted.
    QHash<QString, QImage> m_images;
    // Read from files, costed in KiB.
    QCache<QString, QImage> m_read;
    QThreadPool m_fileWork;
};
