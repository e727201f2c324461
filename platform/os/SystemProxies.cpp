#include "SystemProxies.h"

#include "platform/os/ProxyLookupThread.h"

namespace SystemProxies {

QList<SystemProxy> proxiesForUrl(const QUrl& url)
{
    return proxiesFromAnswer(ProxyLookupThread::shared().proxiesFor(url.toEncoded()));
}

void prepareInBackground()
{
    ProxyLookupThread::shared();
}

QList<SystemProxy> proxiesFromAnswer(const QList<QByteArray>& answer)
{
    QList<SystemProxy> proxies;
    bool direct = false;
    for (const QByteArray& address : answer) {
        const QUrl url = QUrl::fromEncoded(address);
        const QString scheme = url.scheme();
        SystemProxy proxy;
        if (scheme == QLatin1String("http")) {
            proxy.type = SystemProxy::Type::Http;
        } else if (scheme == QLatin1String("socks") || scheme == QLatin1String("socks5")) {
            proxy.type = SystemProxy::Type::Socks5;
        } else if (scheme == QLatin1String("ftp")) {
            proxy.type = SystemProxy::Type::FtpCaching;
        } else if (scheme == QLatin1String("direct")) {
            direct = true;
        } else {
            continue;
        }
        proxy.host = url.host(QUrl::EncodeUnicode);
        proxy.port = url.port(0);
        proxies.append(proxy);
    }
    // What the system leaves unanswered goes direct.
    if (!direct)
        proxies.append(SystemProxy {});
    return proxies;
}

} // namespace SystemProxies
