#pragma once

#include <QByteArray>
#include <QList>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

// libproxy on a thread of its own, which loads the library, makes its factory, answers every lookup
// and frees the factory. The library is not safe to call from several threads, and the script engines
// some of its modules start for automatic configuration must always run on the thread that started
// them. It is loaded, not linked, so that a session that runs no script never maps it: with the C++
// stream set-up its start-up runs, it would cost every session half a MiB.
class ProxyLookupThread
{
public:
    ProxyLookupThread();
    // Waits for the lookup under way, if any.
    ~ProxyLookupThread();

    ProxyLookupThread(const ProxyLookupThread&) = delete;
    ProxyLookupThread& operator=(const ProxyLookupThread&) = delete;

    // The proxy addresses libproxy gives for url, in its order ("http://host:port", "direct://", ...);
    // nothing when it gives none or cannot be loaded. Any thread; waits for the lookups asked before it.
    QList<QByteArray> proxiesFor(const QByteArray& url);

private:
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
