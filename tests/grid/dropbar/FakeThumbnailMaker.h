#pragma once

#include "grid/dropbar/DropbarThumbnailMaker.h"

#include <QPointer>

#include <vector>

// Thumbnails without images or icons: each one is a plain square whose width tells how many files it
// shows. It answers on a later turn of the event loop, or, when held, only when the test says so, in
// any order the test likes.
class FakeThumbnailMaker : public DropbarThumbnailMaker
{
public:
    struct Request
    {
        QStringList paths;
        QPointer<QObject> context;
        Completion completion;
    };

    void makeThumbnail(const QStringList& paths, QObject* context, Completion completion) override;

    static QImage thumbnailFor(const QStringList& paths);

    void setHolding(bool holding) { m_holding = holding; }
    const std::vector<Request>& held() const { return m_held; }
    int requestCount() const { return m_requestCount; }
    // Answers the held request at that index and forgets it.
    void finish(std::size_t index);

private:
    bool m_holding = false;
    int m_requestCount = 0;
    std::vector<Request> m_held;
};
