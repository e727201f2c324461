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
// thousands of stacks never holds all their pictures. What the grid draws is kept only at the size it
// is drawn, never in full, so a stack drawn costs a few KiB. Images set in this session are kept. Encoding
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

    // The stack's thumbnail, side by side pixels, or in full for a side of 0 or less; null when it has
    // none. A uuid that is not one names no file.
    QImage thumbnail(const QString& uuid, int side = 0);
    // Replaces the stack's thumbnail, or removes it for a null image.
    void setThumbnail(const QString& uuid, const QImage& image);
    void removeThumbnail(const QString& uuid);
    // Removes every thumbnail file whose stack is not among these.
    void removeThumbnailsExcept(const QSet<QString>& uuids);

private:
    static QString filePath(const QString& uuid);
    // The key in m_read of the stack's thumbnail at that side, or in full.
    static QString readKey(const QString& uuid, int side);
    // The stack's thumbnail in full: the one set or kept, else read from its file.
    QImage fullThumbnail(const QString& uuid) const;

    // Set in this session, by upper-case uuid; a null image for a file being deleted.
    QHash<QString, QImage> m_images;
    // Read from files, or made at a side asked, costed in KiB.
    QCache<QString, QImage> m_read;
    // Every side asked for, so that a thumbnail set drops its copies at each.
    QSet<int> m_sides;
    QThreadPool m_fileWork;
};
