/*
 * Turns a page's HTML into a list of icon links and ranks such a list by size. parse has libxml2
 * build a tree, and collect walks it, gathering hrefs and sizes along with the page's base
 * address. The hrefs are made absolute only after the walk, because a base element may follow
 * links it applies to. nearestFirst relies on the two special values declaredSize can give: 0 for
 * unknown and kScalableSize for "any".
 */
#include "HtmlIconLinks.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <libxml/HTMLparser.h>
#include <libxml/tree.h>
#include <memory>

namespace HtmlIconLinks {

namespace {

constexpr int kUnknownSize = 16;
// Touch icons without "sizes" are drawn for the largest home screens.
constexpr int kTouchIconSize = 180;
// "any" marks a scalable icon, which is as good at every size.
constexpr int kScalableSize = 1 << 16;

QString attribute(xmlNode* node, const char* name)
{
    // xmlGetProp hands over a copy that must be released with xmlFree, so the text is taken into a
    // QString first.
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (!value)
        return {};
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

bool isElement(xmlNode* node, const char* name)
{
    return node->type == XML_ELEMENT_NODE && xmlStrcasecmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

int declaredSize(const QString& sizes, bool isTouchIcon)
{
    // "16x16 48x32" gives 48. A side that is not a number reads as 0, so malformed sizes count as
    // none declared.
    int largest = 0;
    for (const QString& size : sizes.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (size == QLatin1String("any"))
            return kScalableSize;
        const QStringList sides = size.split(QLatin1Char('x'));
        if (sides.size() == 2)
            largest = std::max({largest, sides[0].toInt(), sides[1].toInt()});
    }
    if (largest == 0 && isTouchIcon)
        return kTouchIconSize;
    return largest;
}

void collect(xmlNode* node, QUrl& base, QList<Link>& links)
{
    // The loop covers siblings and the recursion children, which keeps document order. A base
    // element without an href leaves base empty, so a later one can still set it.
    for (; node; node = node->next) {
        if (isElement(node, "base") && base.isEmpty()) {
            base = QUrl(attribute(node, "href"));
        } else if (isElement(node, "link")) {
            const QStringList rel = attribute(node, "rel").toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
            const bool isTouchIcon = rel.contains(QLatin1String("apple-touch-icon"))
                || rel.contains(QLatin1String("apple-touch-icon-precomposed"));
            const QString href = attribute(node, "href").trimmed();
            if ((rel.contains(QLatin1String("icon")) || isTouchIcon) && !href.isEmpty())
                links.append({QUrl(href), declaredSize(attribute(node, "sizes"), isTouchIcon)});
        }
        collect(node->children, base, links);
    }
}

} // namespace

QList<Link> parse(const QByteArray& html, const QUrl& pageUrl)
{
    const int options = HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_RECOVER;
    const std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document(
        htmlReadMemory(html.constData(), int(html.size()), pageUrl.toString().toUtf8().constData(), nullptr, options),
        &xmlFreeDoc);
    if (!document)
        return {};
    QUrl base;
    QList<Link> links;
    collect(xmlDocGetRootElement(document.get()), base, links);
    const QUrl resolvedBase = pageUrl.resolved(base);
    for (Link& link : links)
        link.url = resolvedBase.resolved(link.url);
    return links;
}

QList<Link> nearestFirst(QList<Link> links, int preferredSize)
{
    auto distance = [preferredSize](const Link& link) {
        if (link.size == kScalableSize)
            return 0.0;
        return std::abs(std::log(double(link.size > 0 ? link.size : kUnknownSize) / preferredSize));
    };
    // With 32 preferred, 64 and 16 both lie ln 2 away, and 64 goes first. A scalable icon comes
    // before an exact match, since both have distance 0 and its size is larger; full ties keep
    // their incoming order.
    std::stable_sort(links.begin(), links.end(), [&distance](const Link& first, const Link& second) {
        if (distance(first) != distance(second))
            return distance(first) < distance(second);
        return first.size > second.size;
    });
    return links;
}

} // namespace HtmlIconLinks
