#include "PageIconFinder.h"

#include "platform/os/HtmlIconLinks.h"
#include "platform/os/HttpClient.h"

namespace {

// A page's icon links are in its head, and an icon is a small picture: neither is read past this.
constexpr qint64 kLargestAnswer = 512 * 1024;

HttpRequestOptions capped(bool keepStart)
{
    HttpRequestOptions options;
    options.maxBodySize = kLargestAnswer;
    options.keepStartOfLargerBody = keepStart;
    return options;
}

} // namespace

bool PageIconFinder::findIcon(const QUrl& pageUrl, int preferredSize, Completion completion)
{
    const QString scheme = pageUrl.scheme().toLower();
    if (!pageUrl.isValid() || pageUrl.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    m_completion = std::move(completion);
    HttpClient::shared().get(
        pageUrl, this,
        [this, pageUrl, preferredSize](const HttpResponse& response) {
            m_candidates.clear();
            // A page that failed to load, or was too large to read, may still be a site with a favicon.
            if (response.isSuccess())
                for (const HtmlIconLinks::Link& link :
                     HtmlIconLinks::nearestFirst(HtmlIconLinks::parse(response.body, pageUrl), preferredSize))
                    m_candidates.append(link.url);
            const QUrl favicon = pageUrl.resolved(QUrl(QStringLiteral("/favicon.ico")));
            if (!m_candidates.contains(favicon))
                m_candidates.append(favicon);
            tryNext();
        },
        capped(true));
    return true;
}

void PageIconFinder::tryNext()
{
    if (m_candidates.isEmpty()) {
        m_completion(QImage());
        return;
    }
    HttpClient::shared().get(
        m_candidates.takeFirst(), this,
        [this](const HttpResponse& response) {
            const QImage icon = response.isSuccess() ? QImage::fromData(response.body) : QImage();
            if (icon.isNull())
                tryNext();
            else
                m_completion(icon);
        },
        capped(false));
}
