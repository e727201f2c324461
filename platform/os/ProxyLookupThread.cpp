#include "ProxyLookupThread.h"

#include "platform/core/Logging.h"

#include <cstdlib>
#include <dlfcn.h>
#include <proxy.h>
#include <utility>

namespace {

// libproxy's four calls, from the library loaded by the lookup thread.
struct ProxyLibrary
{
    decltype(&px_proxy_factory_new) makeFactory = nullptr;
    decltype(&px_proxy_factory_get_proxies) proxiesFor = nullptr;
    decltype(&px_proxy_factory_free) freeFactory = nullptr;

    // Empty when the library or one of its calls is missing; the reason is logged.
    static std::optional<ProxyLibrary> load()
    {
        void* library = ::dlopen("libproxy.so.1", RTLD_NOW | RTLD_LOCAL);
        ProxyLibrary calls;
        if (library) {
            calls.makeFactory = reinterpret_cast<decltype(makeFactory)>(::dlsym(library, "px_proxy_factory_new"));
            calls.proxiesFor = reinterpret_cast<decltype(proxiesFor)>(::dlsym(library, "px_proxy_factory_get_proxies"));
            calls.freeFactory = reinterpret_cast<decltype(freeFactory)>(::dlsym(library, "px_proxy_factory_free"));
        }
        if (!calls.makeFactory || !calls.proxiesFor || !calls.freeFactory) {
            qCWarning(lcPlatform).noquote() << QStringLiteral("The system's proxy settings cannot be read: %1")
                                                   .arg(QString::fromLocal8Bit(::dlerror()));
            return std::nullopt;
        }
        return calls;
    }
};

// libproxy hands over its array and every string in it.
QList<QByteArray> takeProxies(char** proxies)
{
    QList<QByteArray> addresses;
    if (!proxies)
        return addresses;
    for (char** proxy = proxies; *proxy; ++proxy) {
        addresses.append(QByteArray(*proxy));
        std::free(*proxy);
    }
    std::free(proxies);
    return addresses;
}

} // namespace

ProxyLookupThread::ProxyLookupThread()
    : m_thread(&ProxyLookupThread::run, this)
{
}

ProxyLookupThread::~ProxyLookupThread()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wakeLookup.notify_one();
    m_thread.join();
}

QList<QByteArray> ProxyLookupThread::proxiesFor(const QByteArray& url)
{
    std::lock_guard caller(m_callerMutex);
    std::unique_lock lock(m_mutex);
    m_request = url;
    m_wakeLookup.notify_one();
    m_answered.wait(lock, [this] { return m_answer.has_value(); });
    return *std::exchange(m_answer, std::nullopt);
}

void ProxyLookupThread::run()
{
    const std::optional<ProxyLibrary> library = ProxyLibrary::load();
    pxProxyFactory* factory = library ? library->makeFactory() : nullptr;
    // The first lookup starts the name service and the configuration readers, which costs as much as
    // loading the library; it is paid here, before anyone waits for an answer.
    if (factory)
        takeProxies(library->proxiesFor(factory, "http://example.com/"));
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wakeLookup.wait(lock, [this] { return m_stopping || m_request.has_value(); });
        if (m_stopping)
            break;
        const QByteArray url = *std::exchange(m_request, std::nullopt);
        lock.unlock();
        QList<QByteArray> answer;
        if (factory)
            answer = takeProxies(library->proxiesFor(factory, url.constData()));
        lock.lock();
        m_answer = std::move(answer);
        m_answered.notify_one();
    }
    lock.unlock();
    if (factory)
        library->freeFactory(factory);
}
