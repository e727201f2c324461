#include "HttpClient.h"

#include "platform/os/HttpTransport.h"
#include "platform/os/ResourceLocations.h"
#include "platform/os/UserDefaults.h"

#include <QPointer>

HttpClient::HttpClient()
    : m_loader(ResourceLocations::moduleDirectory() + QStringLiteral("/quillbin_http_transport.so"))
{
}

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
        return m_transport;
    QObject* instance = m_loader.instance();
    m_transport = qobject_cast<HttpTransport*>(instance);
    if (!m_transport)
        error = instance ? tr("%1 is not Quillbin's network module").arg(m_loader.fileName()) : m_loader.errorString();
    return m_transport;
}
