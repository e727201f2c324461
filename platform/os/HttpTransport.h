#pragma once

#include "platform/os/HttpOperation.h"
#include "platform/os/HttpResponse.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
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
        // How long the transfer may go without receiving anything.
        std::chrono::milliseconds timeout;
        // How long the whole request may take, redirects included, when that is limited.
        std::optional<std::chrono::milliseconds> deadline;
        std::optional<qint64> maxBodySize;
        // See HttpRequestOptions.
        bool keepStartOfLargerBody = false;
        bool ignoreCertificateErrors = false;
        // Where the body is written as it arrives; when null it is kept in HttpResponse::body. The
        // transport leaves the device alone once the completion has been called.
        QIODevice* sink = nullptr;
        // Called as the body arrives; may be empty.
        Progress progress;
        // Why a redirect from one address to the next is refused, in words for the user, or empty when
        // it may be followed. Asked before each hop is requested.
        std::function<QString(const QUrl& from, const QUrl& to)> redirectRefusal;
    };

    virtual ~HttpTransport() = default;

    // Starts the request on the calling thread's event loop. The completion runs there once, from the
    // event loop, when the request ends, or never when the transport goes first. A redirect is followed
    // only when the request's redirectRefusal gives no reason against it. The operation belongs to the
    // transport.
    virtual HttpOperation* start(Request request, Completion completion) = 0;
};
