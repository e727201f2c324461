#pragma once

#include <QList>
#include <QNetworkProxy>
#include <QUrl>

// The system's proxy settings, asked afresh at every lookup, so that a proxy changed while the
// application runs reaches the next lookup. Qt reads them through libproxy, whose first use starts it
// (a thread of its own, its modules, the name service) and costs tens of milliseconds against well
// under one for every later lookup.
namespace SystemProxies {

// The proxies the system gives for a URL, in its order; a direct connection is a NoProxy entry. Any
// thread; a lookup made while the preparation below is under way waits only for what is left of it.
QList<QNetworkProxy> proxiesForUrl(const QUrl& url);
// Pays libproxy's first use on a background thread now, so that no later lookup does.
void prepareInBackground();

} // namespace SystemProxies
