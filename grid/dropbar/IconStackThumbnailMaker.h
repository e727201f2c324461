#pragma once

#include "grid/dropbar/DropbarThumbnailMaker.h"

#include <QHash>
#include <QImage>
#include <QString>

// The thumbnail maker of the application: image files are read and scaled on a worker thread with
// QImage alone; the type icons that stand in for files without a preview come from the icon theme,
// which only works on the main thread, so those few icons are made first, on the main thread, and
// handed to the worker. The main thread judges files by name and status only, never reading one, and
// draws each type's icon once.
class IconStackThumbnailMaker : public DropbarThumbnailMaker
{
public:
    void makeThumbnail(const QStringList& paths, QObject* context, Completion completion) override;

private:
    QImage typeIcon(const QString& path, int side);

    // By type name and side; a handful of types covers any number of files.
    QHash<QString, QImage> m_typeIcons;
};
