#pragma once

#include <QByteArray>
#include <QString>

// What a request came back with. A request that reached no server has no status.
struct HttpResponse
{
    int status = 0;
    QByteArray body;
    // Empty when the transfer went through; else the network layer's description (which for a
    // status of 400 or more is about the status).
    QString error;

    bool isSuccess() const { return error.isEmpty() && status >= 200 && status < 300; }
};
