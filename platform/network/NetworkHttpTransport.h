#pragma once

#include "platform/os/HttpTransport.h"

#include <QNetworkAccessManager>
#include <QObject>

// HttpTransport over Qt's network library. Its operations are its children.
class NetworkHttpTransport : public QObject, public HttpTransport
{
public:
    NetworkHttpTransport();
    ~NetworkHttpTransport() override;

    HttpOperation* start(Request request, Completion completion) override;

private:
    QNetworkAccessManager m_manager;
};
