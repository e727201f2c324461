#include "NetworkHttpTransport.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

constexpr int kTransferTimeoutMilliseconds = 60000;

} // namespace

NetworkHttpTransport::NetworkHttpTransport()
{
    m_manager.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

void NetworkHttpTransport::get(const QUrl& url, bool ignoreCertificateErrors, Completion completion)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(kTransferTimeoutMilliseconds);
    QNetworkReply* reply = m_manager.get(request);
    if (ignoreCertificateErrors)
        connect(reply, &QNetworkReply::sslErrors, reply, [reply] { reply->ignoreSslErrors(); });
    connect(reply, &QNetworkReply::finished, this, [reply, completion = std::move(completion)] {
        reply->deleteLater();
        HttpResponse response;
        response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        response.body = reply->readAll();
        if (reply->error() != QNetworkReply::NoError)
            response.error = reply->errorString();
        completion(response);
    });
}
