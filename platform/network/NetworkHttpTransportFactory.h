#pragma once

#include "platform/os/HttpTransportFactory.h"

#include <QObject>

// The network module's entry point, which HttpClient finds through Qt's plugin loader.
class NetworkHttpTransportFactory : public QObject, public HttpTransportFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QUILLBIN_HTTP_TRANSPORT_FACTORY_IID)
    Q_INTERFACES(HttpTransportFactory)
public:
    std::unique_ptr<HttpTransport> makeTransport() override;
};
