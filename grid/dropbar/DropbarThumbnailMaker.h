#pragma once

#include <QImage>
#include <QObject>
#include <QStringList>

#include <functional>

// Makes the picture of a stack from its files. Asked on the main thread; the answer comes later,
// on the main thread, through the completion, unless the context object is gone by then.
class DropbarThumbnailMaker
{
public:
    using Completion = std::function<void(const QImage& thumbnail)>;

    virtual ~DropbarThumbnailMaker() = default;

    // `paths` are the stack's files in item order; a null image stands for no thumbnail.
    virtual void makeThumbnail(const QStringList& paths, QObject* context, Completion completion) = 0;
};
