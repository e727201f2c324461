/*
 * Holds the pending answer of one lookup and turns its addresses into SystemProxy values.
 * proxies() takes the answer and passes the addresses of each URL through proxiesFromAnswer; the
 * destructor waits for an answer that was not taken.
 */
#include "ProxyLookup.h"

#include <QUrl>

#include <utility>

ProxyLookup::ProxyLookup(std::future<QList<QList<QByteArray>>> answer)
    : m_answer(std::move(answer))
{
}

ProxyLookup::~ProxyLookup()
{
    // The future is no longer valid once proxies() has taken its answer or a move has emptied it,
    // and waiting on it then would be undefined.
    if (m_answer.valid())
        m_answer.wait();
}

QList<QList<SystemProxy>> ProxyLookup::proxies()
{
    QList<QList<SystemProxy>> proxies;
    for (const QList<QByteArray>& answer : m_answer.get())
        proxies.append(proxiesFromAnswer(answer));
    return proxies;
}

QList<SystemProxy> ProxyLookup::proxiesFromAnswer(const QList<QByteArray>& answer)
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
        // An address without a port gets 0.
        proxy.port = url.port(0);
        proxies.append(proxy);
    }
    // What the system leaves unanswered goes direct.
    if (!direct)
        proxies.append(SystemProxy {});
    return proxies;
}
