#pragma once

#include "platform/os/HttpOperation.h"
#include "platform/os/HttpTransport.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

// One request over Qt's network library: it reads the body as it arrives, into memory or the request's
// sink, holds it to the size cap and the deadline, follows only the redirects the request allows,
// reports progress, and ends in the request's completion with the reason for a failure. Deletes itself
// once the completion has run.
class NetworkHttpOperation : public HttpOperation
{
public:
    // Sends the request through the manager at once.
    NetworkHttpOperation(QNetworkAccessManager& manager,
                         HttpTransport::Request request,
                         HttpTransport::Completion completion,
                         QObject* parent);
    ~NetworkHttpOperation() override;

    void cancel() override;

private:
    // Sends the request to m_url, the first address or the one it was redirected to.
    void send();
    // Follows a redirect, or refuses a body over the cap as soon as its size is announced.
    void headersArrived();
    // Goes on to the target only where the request's rule lets it go.
    void followRedirect(int status, const QUrl& target);
    void readBody();
    // The refusal of a body over the cap, which it states.
    QString tooLargeError() const;
    // Ends the request with a reason of our own rather than the network library's.
    void stop(HttpFailure failure, const QString& error);
    void finish();
    HttpResponse response() const;
    // The body's announced size, unknown when the server sent none or the body arrives compressed.
    std::optional<qint64> announcedSize() const;

    QNetworkAccessManager& m_manager;
    QPointer<QNetworkReply> m_reply;
    HttpTransport::Request m_request;
    HttpTransport::Completion m_completion;
    // Where the request is now, after the redirects followed so far.
    QUrl m_url;
    int m_redirects = 0;
    QByteArray m_body;
    qint64 m_received = 0;
    // Whether the body was cut at the cap, as the request allows.
    bool m_cutAtCap = false;
    bool m_finished = false;
    HttpFailure m_stopFailure = HttpFailure::None;
    QString m_stopError;
};
