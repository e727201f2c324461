#pragma once

#include "platform/os/HttpOperation.h"
#include "platform/os/HttpTransport.h"

#include <QNetworkReply>
#include <QPointer>

// One request over Qt's network library: it reads the body as it arrives, into memory or the request's
// sink, holds it to the size cap, reports progress, and ends in the request's completion with the
// reason for a failure. Deletes itself once the completion has run.
class NetworkHttpOperation : public HttpOperation
{
public:
    NetworkHttpOperation(QNetworkReply* reply,
                         HttpTransport::Request request,
                         HttpTransport::Completion completion,
                         QObject* parent);
    ~NetworkHttpOperation() override;

    void cancel() override;

private:
    void readBody();
    void refuseAnnouncedSize();
    // Ends the request with a reason of our own rather than the network library's.
    void stop(HttpFailure failure, const QString& error);
    void finish();
    HttpResponse response() const;
    // The body's announced size, unknown when the server sent none or the body arrives compressed.
    std::optional<qint64> announcedSize() const;

    QPointer<QNetworkReply> m_reply;
    HttpTransport::Request m_request;
    HttpTransport::Completion m_completion;
    QByteArray m_body;
    qint64 m_received = 0;
    bool m_finished = false;
    HttpFailure m_stopFailure = HttpFailure::None;
    QString m_stopError;
};
