#pragma once

#include "platform/core/SharedInstance.h"
#include "platform/os/HttpResponse.h"
#include "platform/os/HttpTransport.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

// The application's one HTTP client. Requests run on the main thread's event loop; their
// completions run there too. The "DisableSSLVerify" setting lets requests go on past certificate
// errors. The network module that carries the requests is loaded by the first one.
class HttpClient : public QObject, public SharedInstance<HttpClient>
{
    Q_OBJECT
public:
    using Completion = std::function<void(const HttpResponse& response)>;

    ~HttpClient() override;

    // The completion is not called when a context was given and has gone by then, nor once the client
    // has gone (at exit).
    void get(const QUrl& url, const QObject* context, Completion completion);

private:
    friend class SharedInstance<HttpClient>;
    HttpClient();

    // Null, with the reason in error, when the module cannot be loaded; the next request tries again.
    HttpTransport* transport(QString& error);

    std::unique_ptr<HttpTransport> m_transport;
};
