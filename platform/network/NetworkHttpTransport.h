#pragma once

#include "platform/os/HttpTransport.h"

#include <QNetworkAccessManager>
#include <QObject>

// HttpTransport over Qt's network library, built as the module HttpClient loads.
class NetworkHttpTransport : public QObject, public HttpTransport
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QUILLBIN_HTTP_TRANSPORT_IID)
    Q_INTERFACES(HttpTransport)
public:
    NetworkHttpTransport();

    void get(const QUrl& url, bool ignoreCertificateErrors, Completion completion) override;

private:
    QNetworkAccessManager m_manager;
};
