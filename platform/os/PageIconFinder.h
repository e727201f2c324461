#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QUrl>

#include <functional>

// Finds the best icon a web page declares: the page is fetched, its icon links read (HtmlIconLinks)
// and tried nearest to the preferred size first, then the site's "/favicon.ico"; the first that
// decodes as an image wins. Neither the page nor an icon is read past 512 KiB:
// only the start of a larger page is read for its links, and a larger icon is passed over.
class PageIconFinder : public QObject
{
    Q_OBJECT
public:
    // A null image when no icon could be had.
    using Completion = std::function<void(const QImage& icon)>;

    // Refuses (false, and no completion) an address that is not http or https; otherwise the
    // completion runs once on the main thread, unless the finder has gone by then.
    bool findIcon(const QUrl& pageUrl, int preferredSize, Completion completion);

private:
    void tryNext();

    QList<QUrl> m_candidates;
    Completion m_completion;
};
