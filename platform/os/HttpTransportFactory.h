#pragma once

#include "platform/os/HttpTransport.h"

#include <QtPlugin>

#include <memory>

// What the network module that HttpClient loads on its first request offers: Qt's network library and
// the Kerberos and name-service libraries under it would otherwise be loaded, relocated and kept at
// every start, for requests most sessions never make. The transport it makes is the caller's, so it
// goes before the application object does.
class HttpTransportFactory
{
public:
    virtual ~HttpTransportFactory() = default;

    virtual std::unique_ptr<HttpTransport> makeTransport() = 0;
};

#define QUILLBIN_HTTP_TRANSPORT_FACTORY_IID "com.velmora.Quillbin.HttpTransportFactory/2"
Q_DECLARE_INTERFACE(HttpTransportFactory, QUILLBIN_HTTP_TRANSPORT_FACTORY_IID)
