#pragma once

#include <QByteArray>
#include <QString>

// Why a request failed, for callers that treat the reasons differently (a cancel stays silent).
enum class HttpFailure {
    None,
    // No answer: the server could not be reached, or the network module could not be loaded.
    Network,
    // An answer with a status outside 200 to 299.
    Status,
    TimedOut,
    Cancelled,
    // The server's certificate was not accepted.
    Certificate,
    // Refused before anything was sent, or on a redirect: plain http where only https may be used.
    Insecure,
    // The body is larger than the request allows.
    TooLarge,
    // A download's file could not be written (a full disk, a missing folder).
    FileNotWritten,
};

// What a request came back with. A request that reached no server has no status.
struct HttpResponse
{
    int status = 0;
    // The body of a request kept in memory; a download's body is in its file instead.
    QByteArray body;
    // Where a download was written; set only when it succeeded.
    QString filePath;
    HttpFailure failure = HttpFailure::None;
    // Empty when the request succeeded; else the reason, in words for the user.
    QString error;

    bool isSuccess() const { return failure == HttpFailure::None; }
};
