#include "NetworkHttpTransport.h"

#include "platform/network/NetworkHttpOperation.h"

#include <QNetworkRequest>

NetworkHttpTransport::NetworkHttpTransport()
{
    // Each operation follows redirects itself, holding every hop to the request's rule.
    m_manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

// The operations go before the manager that made their replies.
NetworkHttpTransport::~NetworkHttpTransport()
{
    const QObjectList operations = children();
    qDeleteAll(operations);
}

HttpOperation* NetworkHttpTransport::start(Request request, Completion completion)
{
    return new NetworkHttpOperation(m_manager, std::move(request), std::move(completion), this);
}
