#pragma once

#include "platform/os/ProxyLookup.h"

#include <QList>
#include <QUrl>

// The system's proxy settings, asked afresh at every lookup, so that a proxy changed while the
// application runs reaches the next lookup. They are read through libproxy, which the first lookup
// loads and starts (a few milliseconds; well under one for every later lookup).
namespace SystemProxies {

// Starts the lookup thread unless it runs, so that the first lookup pays libproxy's loading but not
// the thread's start. Nothing is loaded until then.
void startLookupThread();
// Starts looking up the proxies for each of urls and returns at once, so that the caller can do
// other work meanwhile: on a session's first lookup, libproxy's loading. Any thread.
[[nodiscard]] ProxyLookup lookUp(const QList<QUrl>& urls);

} // namespace SystemProxies
