#include "HttpClient.h"

#include "platform/os/UserDefaults.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

namespace {

constexpr int kTransferTimeoutMilliseconds = 60000;

} // namespace

HttpClient::HttpClient()
{
    m_manager.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

void HttpClient::get(const QUrl& url, const QObject* context, Completion completion)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(kTransferTimeoutMilliseconds);
    QNetworkReply* reply = m_manager.get(request);
    if (UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("DisableSSLVerify")))
        connect(reply, &QNetworkReply::sslErrors, reply, [reply] { reply->ignoreSslErrors(); });
    connect(reply, &QNetworkReply::finished, this,
            [reply, guarded = context != nullptr, context = QPointer<const QObject>(context),
             completion = std::move(completion)] {
                reply->deleteLater();
                if (guarded && !context)
                    return;
                HttpResponse response;
                response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                response.body = reply->readAll();
                if (reply->error() != QNetworkReply::NoError)
                    response.error = reply->errorString();
                completion(response);
            });
}
