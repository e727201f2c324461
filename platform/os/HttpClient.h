#pragma once

#include "platform/core/SharedInstance.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

// What a request came back with. A request that reached no server has no status.
struct HttpResponse
{
    int status = 0;
    QByteArray body;
    // Empty when the transfer went through; else the network layer's description (which for a
    // status of 400 or more is about the status).
    QString error;

    bool isSuccess() const { return error.isEmpty() && status >= 200 && status < 300; }
};

// The application's one HTTP client. Requests run on the main thread's event loop; their
// completions run there too. The "DisableSSLVerify" setting lets requests go on past certificate
// errors.
class HttpClient : public QObject, public SharedInstance<HttpClient>
{
    Q_OBJECT
public:
    using Completion = std::function<void(const HttpResponse& response)>;

    // The completion is not called when a context was given and has gone by then.
    void get(const QUrl& url, const QObject* context, Completion completion);

private:
    friend class SharedInstance<HttpClient>;
    HttpClient();

    QNetworkAccessManager m_manager;
};
