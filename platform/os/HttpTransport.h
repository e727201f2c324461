#pragma once

#include "platform/os/HttpOperation.h"
#include "platform/os/HttpResponse.h"

#include <QByteArray>
#include <QIODevice>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

// What carries HttpClient's requests: an implementation over Qt's network library, in the module
// HttpClient loads (see HttpTransportFactory).
class HttpTransport
{
public:
    using Completion = std::function<void(const HttpResponse& response)>;
    // Bytes of the body received so far, and the whole body's size when the server announced it.
    using Progress = std::function<void(qint64 received, std::optional<qint64> expected)>;

    struct Request
    {
        QUrl url;
        QByteArray method = "GET";
        // Sent with a POST, of this type.
        QByteArray body;
        QByteArray contentType;
        std::chrono::milliseconds timeout;
        std::optional<qint64> maxBodySize;
        bool ignoreCertificateErrors = false;
        // Where the body is written as it arrives; when null it is kept in HttpResponse::body. The
        // transport leaves the device alone once the completion has been called.
        QIODevice* sink = nullptr;
        // Called as the body arrives; may be empty.
        Progress progress;
    };

    virtual ~HttpTransport() = default;

    // Starts the request on the calling thread's event loop. The completion runs there once, from the
    // event loop, when the request ends, or never when the transport goes first. Redirects are followed
    // unless they go from https to http. The operation belongs to the transport.
    virtual HttpOperation* start(Request request, Completion completion) = 0;
};
