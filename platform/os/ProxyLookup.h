#pragma once

#include "platform/os/SystemProxy.h"

#include <QByteArray>
#include <QList>

#include <future>

// A lookup of the system's proxies under way on the lookup thread: asked when it is made, answered
// when proxies() is called. One that goes unread, as when a run is refused, still waits for its
// answer as it goes, so that no lookup outlives the one who asked: libproxy reads the environment,
// which a later step of the caller may change.
class [[nodiscard]] ProxyLookup
{
public:
    explicit ProxyLookup(std::future<QList<QList<QByteArray>>> answer);
    ~ProxyLookup();
    ProxyLookup(ProxyLookup&&) = default;
    ProxyLookup& operator=(ProxyLookup&&) = delete;

    // For each URL asked, the proxies the system gives for it, in its order; a direct connection is a
    // Direct entry, and one ends the list when the system named none. Waits for the answer; once only.
    QList<QList<SystemProxy>> proxies();

    // The proxies of libproxy's answer ("http://host:port", "socks5://host", "direct://", ...): schemes
    // other than http, socks, socks5, ftp and direct are left out.
    static QList<SystemProxy> proxiesFromAnswer(const QList<QByteArray>& answer);

private:
    std::future<QList<QList<QByteArray>>> m_answer;
};
