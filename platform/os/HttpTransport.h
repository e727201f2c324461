#pragma once

#include "platform/os/HttpResponse.h"

#include <QUrl>

#include <functional>

// What carries HttpClient's requests: an implementation over Qt's network library, in the module
// HttpClient loads (see HttpTransportFactory).
class HttpTransport
{
public:
    using Completion = std::function<void(const HttpResponse& response)>;

    virtual ~HttpTransport() = default;

    // Starts a GET on the calling thread's event loop; completion runs there once, when it ends, or
    // never when the transport goes first.
    // Redirects are followed unless they go from https to http.
    virtual void get(const QUrl& url, bool ignoreCertificateErrors, Completion completion) = 0;
};
