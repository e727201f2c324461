#include "HttpClient.h"

#include "platform/os/HttpTransportFactory.h"
#include "platform/os/ResourceLocations.h"
#include "platform/os/UserDefaults.h"

#include <QPluginLoader>
#include <QPointer>

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() = default;

void HttpClient::get(const QUrl& url, const QObject* context, Completion completion)
{
    auto guardedCompletion = [guarded = context != nullptr, context = QPointer<const QObject>(context),
                              completion = std::move(completion)](const HttpResponse& response) {
        if (guarded && !context)
            return;
        completion(response);
    };
    QString loadError;
    HttpTransport* carrier = transport(loadError);
    if (!carrier) {
        // Ends as a request that reached no server, and like every request, after the caller returns.
        HttpResponse failure;
        failure.error = tr("The network module could not be loaded: %1").arg(loadError);
        QMetaObject::invokeMethod(
            this, [failure, guardedCompletion = std::move(guardedCompletion)] { guardedCompletion(failure); },
            Qt::QueuedConnection);
        return;
    }
    carrier->get(url, UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("DisableSSLVerify")),
                 std::move(guardedCompletion));
}

HttpTransport* HttpClient::transport(QString& error)
{
    if (m_transport)
        return m_transport.get();
    // A loader of its own each time: one that failed keeps its failure.
    const QString path = ResourceLocations::moduleDirectory() + QStringLiteral("/quillbin_http_transport.so");
    QPluginLoader loader(path);
    if (auto* factory = qobject_cast<HttpTransportFactory*>(loader.instance()))
        m_transport = factory->makeTransport();
    else
        error = loader.isLoaded() ? tr("%1 is not Quillbin's network module").arg(path)
                                  : QStringLiteral("%1: %2").arg(path, loader.errorString());
    return m_transport.get();
}
