#include "NetworkHttpTransport.h"

#include "platform/network/NetworkHttpOperation.h"

#include <QNetworkReply>
#include <QNetworkRequest>

NetworkHttpTransport::NetworkHttpTransport()
{
    m_manager.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

// The operations go before the manager that made their replies.
NetworkHttpTransport::~NetworkHttpTransport()
{
    const QObjectList operations = children();
    qDeleteAll(operations);
}

HttpOperation* NetworkHttpTransport::start(Request request, Completion completion)
{
    QNetworkRequest networkRequest(request.url);
    networkRequest.setTransferTimeout(static_cast<int>(request.timeout.count()));
    QNetworkReply* reply = nullptr;
    if (request.method == "POST") {
        networkRequest.setHeader(QNetworkRequest::ContentTypeHeader, request.contentType);
        reply = m_manager.post(networkRequest, request.body);
    } else {
        reply = m_manager.get(networkRequest);
    }
    return new NetworkHttpOperation(reply, std::move(request), std::move(completion), this);
}
