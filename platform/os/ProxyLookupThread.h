#pragma once

#include "platform/core/SharedInstance.h"

#include <QByteArray>
#include <QList>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

// libproxy on a thread of its own, which loads the library, makes its factory, answers every lookup
// and frees the factory: the script engines some of its modules start for automatic configuration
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

    // The proxy addresses libproxy gives for url, in its order ("http://host:port", "direct://", ...);
    // nothing when it gives none, cannot be loaded, or the thread is stopping. Any thread; waits for the
    // lookups asked before it.
    QList<QByteArray> proxiesFor(const QByteArray& url);

private:
    friend class SharedInstance<ProxyLookupThread>;
    ProxyLookupThread();

    void run();

    // Held by a caller from its request to its answer, so one request is out at a time.
    std::mutex m_callerMutex;
    std::mutex m_mutex;
    std::condition_variable m_wakeLookup;
    std::condition_variable m_answered;
    std::optional<QByteArray> m_request;
    std::optional<QList<QByteArray>> m_answer;
    bool m_stopping = false;
    std::thread m_thread;
};
