/*
 * Hands proxy lookups to one shared thread, passing each address on as the encoded bytes of its
 * URL.
 */
#include "SystemProxies.h"

#include "platform/os/ProxyLookupThread.h"

namespace SystemProxies {

void startLookupThread()
{
    ProxyLookupThread::shared();
}

ProxyLookup lookUp(const QList<QUrl>& urls)
{
    QList<QByteArray> encoded;
    for (const QUrl& url : urls)
        encoded.append(url.toEncoded());
    return ProxyLookup(ProxyLookupThread::shared().proxiesFor(encoded));
}

} // namespace SystemProxies
