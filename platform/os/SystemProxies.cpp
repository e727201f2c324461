#include "SystemProxies.h"

#include <QNetworkProxyFactory>
#include <QNetworkProxyQuery>
#include <QThreadPool>

namespace SystemProxies {

QList<QNetworkProxy> proxiesForUrl(const QUrl& url)
{
    // Qt's libproxy wrapper is created once under a thread-safe guard and serialises its callers.
    return QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(url));
}

void prepareInBackground()
{
    // The shared pool is waited for when the application object goes, so no lookup is cut off at exit.
    QThreadPool::globalInstance()->start([] { proxiesForUrl(QUrl(QStringLiteral("http://example.com/"))); });
}

} // namespace SystemProxies
