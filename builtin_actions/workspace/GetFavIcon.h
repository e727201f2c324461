#pragma once

#include "platform/os/PageIconFinder.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <functional>

// The icon of a web page for the Open URL item: the page's best icon near 256 by 256, a small one
// framed on a rounded square of its own corner colour so that it still fills a grid icon.
class GetFavIcon : public QObject
{
    Q_OBJECT
public:
    using Completion = std::function<void(const QImage& icon)>;

    static constexpr int kPreferredSize = 256;
    // Icons narrower than this are framed.
    static constexpr int kFramingWidth = 100;

    // The completion gets a null image when there is no icon; it runs on the main thread, at once
    // when the address is refused, and never after this object has gone.
    void grabFavIconWithImageURL(const QString& address, Completion completion);
    // The same through a finder of its own that goes with context (or when it has answered), for
    // callers that ask once and keep nothing.
    static void grabFavIcon(const QString& address, QObject* context, Completion completion);

    // The icon as the grid shows it: unchanged from 100 pixels wide, else 2.5 times its size in the
    // middle of a 256 by 256 rounded square filled with its top-left pixel's colour (white where that
    // pixel is transparent).
    static QImage framedIcon(const QImage& icon);

private:
    PageIconFinder m_finder;
};
