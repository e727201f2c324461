#pragma once

#include "grid/dropbar/DropbarThumbnailMaker.h"

// The thumbnail maker of the application: image files are read and scaled on a worker thread with
// QImage alone; the type icons of other files come from the icon theme, which only works on the main
// thread, so those few icons are made first, on the main thread, and handed to the worker.
class IconStackThumbnailMaker : public DropbarThumbnailMaker
{
public:
    void makeThumbnail(const QStringList& paths, QObject* context, Completion completion) override;
};
