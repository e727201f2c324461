#pragma once

#include "platform/os/SystemProxy.h"

#include <QByteArray>
#include <QList>
#include <QUrl>

// The system's proxy settings, asked afresh at every lookup, so that a proxy changed while the
// application runs reaches the next lookup. They are read through libproxy, which the first lookup
// loads and starts (a few milliseconds; well under one for every later lookup).
namespace SystemProxies {

// The proxies the system gives for a URL, in its order; a direct connection is a Direct entry, and
// one ends the list when the system named none. Any thread.
QList<SystemProxy> proxiesForUrl(const QUrl& url);
// Returns at once, having started libproxy's loading on its own thread unless that is done, so that a
// lookup made soon after waits only for what is left of it.
void prepareInBackground();
// The proxies of libproxy's answer ("http://host:port", "socks5://host", "direct://", ...): schemes
// other than http, socks, socks5, ftp and direct are left out.
QList<SystemProxy> proxiesFromAnswer(const QList<QByteArray>& answer);

} // namespace SystemProxies
