#pragma once

#include "platform/core/SharedInstance.h"

#include <QByteArray>
#include <QList>

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <optional>
#include <thread>

// libproxy on a thread of its own, which loads the library with the first lookup, makes its factory,
// answers every lookup and frees the factory: the script engines some of its modules start for automatic configuration
// must always run on the thread that started them. The library is loaded, not linked, so that a
// session that runs no script never maps it: with the C++ stream set-up its start-up runs, it would
// cost every session half a MiB.
//
// The shared instance is dropped with the application object, so the factory is freed while the
// library is still whole; exit takes it apart afterwards. As with every shared instance, no other
// thread may be asking it then.
class ProxyLookupThread : public SharedInstance<ProxyLookupThread>
{
public:
    // Answers what was asked, then frees the factory.
    ~ProxyLookupThread();

    ProxyLookupThread(const ProxyLookupThread&) = delete;
    ProxyLookupThread& operator=(const ProxyLookupThread&) = delete;

    // For each of urls, the proxy addresses libproxy gives for it, in its order ("http://host:port",
    // "direct://", ...); nothing for a URL when it gives none, and for all of them when it cannot be
    // loaded or the thread is stopping. Any thread; returns at once, and the thread answers the lookups
    // in the order they were asked. Waking the thread and the caller costs more than the lookups
    // themselves, so several URLs go in one request, made well before the answer is needed.
    std::future<QList<QList<QByteArray>>> proxiesFor(const QList<QByteArray>& urls);

private:
    friend class SharedInstance<ProxyLookupThread>;
    ProxyLookupThread();

    struct Request
    {
        QList<QByteArray> urls;
        std::promise<QList<QList<QByteArray>>> answer;
    };

    void run();
    // The next request, once there is one; nothing once the thread stops with none left.
    std::optional<Request> nextRequest();

    std::mutex m_mutex;
    std::condition_variable m_wakeLookup;
    std::deque<Request> m_requests;
    bool m_stopping = false;
    std::thread m_thread;
};
