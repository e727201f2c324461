#include "ProxyLookupThread.h"

#include "platform/core/Logging.h"

#include <cstdlib>
#include <dlfcn.h>
#include <optional>
#include <proxy.h>
#include <type_traits>
#include <utility>

namespace {

const char* const kLibraryName = "libproxy.so.1";

// libproxy's calls, from the library the lookup thread loads. It stays loaded to the end: its
// modules and their threads are not made to be unloaded.
struct ProxyLibrary
{
    decltype(&px_proxy_factory_new) makeFactory = nullptr;
    decltype(&px_proxy_factory_get_proxies) proxiesFor = nullptr;
    decltype(&px_proxy_factory_free) freeFactory = nullptr;

    // Empty when the library or one of its calls is missing, with the reason in error.
    static std::optional<ProxyLibrary> load(QString& error)
    {
        void* library = ::dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            error = QString::fromLocal8Bit(::dlerror());
            return std::nullopt;
        }
        ProxyLibrary calls;
        const auto find = [library, &error](const char* name, auto& call) {
            call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(::dlsym(library, name));
            if (!call && error.isEmpty())
                error = QStringLiteral("%1 has no %2").arg(QLatin1String(kLibraryName), QLatin1String(name));
        };
        find("px_proxy_factory_new", calls.makeFactory);
        find("px_proxy_factory_get_proxies", calls.proxiesFor);
        find("px_proxy_factory_free", calls.freeFactory);
        if (!error.isEmpty()) {
            ::dlclose(library);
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

std::future<QList<QList<QByteArray>>> ProxyLookupThread::proxiesFor(const QList<QByteArray>& urls)
{
    Request request {urls, {}};
    std::future<QList<QList<QByteArray>>> answer = request.answer.get_future();
    std::lock_guard lock(m_mutex);
    if (m_stopping) {
        request.answer.set_value(QList<QList<QByteArray>>(urls.size()));
    } else {
        m_requests.push_back(std::move(request));
        m_wakeLookup.notify_one();
    }
    return answer;
}

std::optional<ProxyLookupThread::Request> ProxyLookupThread::nextRequest()
{
    std::unique_lock lock(m_mutex);
    m_wakeLookup.wait(lock, [this] { return m_stopping || !m_requests.empty(); });
    if (m_requests.empty())
        return std::nullopt;
    Request request = std::move(m_requests.front());
    m_requests.pop_front();
    return request;
}

void ProxyLookupThread::run()
{
    // The library waits for the first lookup: a thread that only waits costs a session a few pages,
    // the library half a MiB.
    std::optional<Request> request = nextRequest();
    if (!request)
        return;
    QString error;
    const std::optional<ProxyLibrary> library = ProxyLibrary::load(error);
    pxProxyFactory* factory = library ? library->makeFactory() : nullptr;
    if (library && !factory)
        error = QStringLiteral("libproxy could not start");
    if (!factory)
        qCWarning(lcPlatform).noquote() << QStringLiteral("The system's proxy settings cannot be read: %1").arg(error);
    for (; request; request = nextRequest()) {
        QList<QList<QByteArray>> answer;
        for (const QByteArray& url : request->urls)
            answer.append(factory ? takeProxies(library->proxiesFor(factory, url.constData())) : QList<QByteArray>());
        request->answer.set_value(std::move(answer));
    }
    if (factory)
        library->freeFactory(factory);
}
