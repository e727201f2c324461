#pragma once

#include "platform/os/HttpTransport.h"

#include <QNetworkAccessManager>
#include <QObject>

// HttpTransport over Qt's network library.
class NetworkHttpTransport : public QObject, public HttpTransport
{
public:
    NetworkHttpTransport();

    void get(const QUrl& url, bool ignoreCertificateErrors, Completion completion) override;

private:
    QNetworkAccessManager m_manager;
};
