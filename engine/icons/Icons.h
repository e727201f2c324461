#pragma once

#include "platform/core/SharedInstance.h"

#include <QDateTime>
#include <QImage>
#include <QString>

#include <functional>
#include <memory>

// The icon cache: one PNG per stored grid action in the support folder's "Icons" folder, named by its
// row id and drawn at 512 by 512, so that the grid shows a chosen icon, or that of a chosen folder or
// application, without working it out again. Beside each, in "Icons/Shown", a small copy at the size
// the grid last drew it, so that opening the grid decodes small files rather than 512 px ones. Which
// image a grid action shows is the grid action's choice; the cache knows files and images only.
//
// The file work (saving, reading, the small copies, deleting, generations) may run on any thread: each
// change of a row's file gives it a new generation under a lock, and a small copy is written only
// while the file it was made from is still the row's. shownIconJob hands that work to another thread
// holding only what it owns, so it may outlive the cache. iconForPath is main thread only (icon themes
// need it).
class Icons : public SharedInstance<Icons>
{
public:
    static constexpr int kIconSide = 512;

    // The shared icons are those of the support folder; tests that move it reset them.
    static Icons& sharedIcons() { return shared(); }
    static std::unique_ptr<Icons> makeShared();

    // Creates the folder when it is missing.
    explicit Icons(const QString& iconPath);

    const QString& iconPath() const;
    // Writes the image redrawn at 512 by 512 as PNG, replacing the file whole or not at all; the small
    // copy of the old one goes.
    bool saveIcon(const QImage& image, qint64 actionId);
    // The cached image of that row; null when there is none.
    QImage cachedIcon(qint64 actionId) const;
    // The cached image of that row at side by side pixels, read from its small copy; the copy is made
    // (or made again) from the 512 px file when it is missing, of another size or older than that
    // file. Null when the row has no cached image.
    QImage shownIcon(qint64 actionId, int side) const;
    // shownIcon(actionId, side) as it is now, to run on another thread; the small copy it makes is not
    // written once the row's file has changed meanwhile.
    using ShownIconJob = std::function<QImage()>;
    ShownIconJob shownIconJob(qint64 actionId, int side) const;
    // Changes whenever saveIcon or deleteIcon changes the row's file, so that a picture made from an
    // older file is told apart. Unique across caches, a test's fresh one included.
    quint64 generation(qint64 actionId) const;
    // Whether shownIcon reads a small copy rather than making it anew.
    bool hasShownCopy(qint64 actionId, int side) const;
    // How many 512 px pictures shownIcon and its jobs have decoded to make small copies, so far: a
    // caller that frees memory after such work tells by its change whether there was any.
    quint64 largePicturesDecoded() const;
    // Deletes the cached image and its small copy.
    bool deleteIcon(qint64 actionId);
    QString fullPath(qint64 actionId) const;
    QString shownCopyPath(qint64 actionId) const;

    // The desktop's icon for a file, folder or application's desktop entry, at 512 by 512; null when
    // the desktop has none.
    static QImage iconForPath(const QString& path);

private:
    // The folder and the generations, shared with the jobs still running.
    struct Files;
    std::shared_ptr<Files> m_files;
};
