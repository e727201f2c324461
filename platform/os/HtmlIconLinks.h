#pragma once

#include <QByteArray>
#include <QList>
#include <QUrl>

// The icons a web page declares in its head: <link rel="icon">, "shortcut icon" and the touch icons,
// read with libxml2's forgiving HTML parser, which never goes to the network itself.
namespace HtmlIconLinks {

struct Link
{
    QUrl url; // absolute, resolved against the page (and its <base href>)
    int size = 0; // the largest side its "sizes" declares; 0 when unknown
};

// In document order.
QList<Link> parse(const QByteArray& html, const QUrl& pageUrl);

// The links ordered by how near their size is to the preferred one by scale (twice as large is as
// near as half as large), nearest first; a larger icon wins a tie, a scalable one ("any") fits every size, and an icon
// of unknown size counts as 16 pixels, the size such links usually have.
QList<Link> nearestFirst(QList<Link> links, int preferredSize);

} // namespace HtmlIconLinks
