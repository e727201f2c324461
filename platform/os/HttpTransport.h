#pragma once

#include "platform/os/HttpResponse.h"

#include <QUrl>
#include <QtPlugin>

#include <functional>

// What the network module that HttpClient loads on its first request does: Qt's network library and
// the Kerberos and name-service libraries under it would otherwise be loaded, relocated and kept at
// every start, for requests most sessions never make.
class HttpTransport
{
public:
    using Completion = std::function<void(const HttpResponse& response)>;

    virtual ~HttpTransport() = default;

    // Starts a GET on the calling thread's event loop; completion runs there once, when it ends.
    // Redirects are followed unless they go from https to http.
    virtual void get(const QUrl& url, bool ignoreCertificateErrors, Completion completion) = 0;
};

#define QUILLBIN_HTTP_TRANSPORT_IID "com.velmora.Quillbin.HttpTransport/1"
Q_DECLARE_INTERFACE(HttpTransport, QUILLBIN_HTTP_TRANSPORT_IID)
