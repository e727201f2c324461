#include "NetworkHttpOperation.h"

NetworkHttpOperation::NetworkHttpOperation(QNetworkReply* reply,
                                           HttpTransport::Request request,
                                           HttpTransport::Completion completion,
                                           QObject* parent)
    : m_reply(reply)
    , m_request(std::move(request))
    , m_completion(std::move(completion))
{
    setParent(parent);
    if (m_request.ignoreCertificateErrors)
        connect(reply, &QNetworkReply::sslErrors, reply, [reply] { reply->ignoreSslErrors(); });
    connect(reply, &QNetworkReply::metaDataChanged, this, &NetworkHttpOperation::refuseAnnouncedSize);
    connect(reply, &QNetworkReply::readyRead, this, &NetworkHttpOperation::readBody);
    connect(reply, &QNetworkReply::finished, this, &NetworkHttpOperation::finish);
}

NetworkHttpOperation::~NetworkHttpOperation()
{
    if (!m_reply || m_finished)
        return;
    m_reply->disconnect(this);
    m_reply->abort();
    m_reply->deleteLater();
}

void NetworkHttpOperation::cancel()
{
    stop(HttpFailure::Cancelled, tr("The request was cancelled."));
}

void NetworkHttpOperation::refuseAnnouncedSize()
{
    const std::optional<qint64> size = announcedSize();
    if (m_request.maxBodySize && size && *size > *m_request.maxBodySize)
        stop(HttpFailure::TooLarge, tr("The answer is larger than %1 bytes.").arg(*m_request.maxBodySize));
}

void NetworkHttpOperation::readBody()
{
    if (m_finished)
        return;
    const QByteArray data = m_reply->readAll();
    m_received += data.size();
    if (m_request.maxBodySize && m_received > *m_request.maxBodySize) {
        stop(HttpFailure::TooLarge, tr("The answer is larger than %1 bytes.").arg(*m_request.maxBodySize));
        return;
    }
    if (!m_request.sink) {
        m_body += data;
    } else if (m_request.sink->write(data) != data.size()) {
        stop(HttpFailure::FileNotWritten,
             tr("The download could not be written: %1").arg(m_request.sink->errorString()));
        return;
    }
    if (m_request.progress && !data.isEmpty())
        m_request.progress(m_received, announcedSize());
}

std::optional<qint64> NetworkHttpOperation::announcedSize() const
{
    bool known = false;
    const qint64 size = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    if (!known || m_reply->hasRawHeader("Content-Encoding"))
        return std::nullopt;
    return size;
}

void NetworkHttpOperation::stop(HttpFailure failure, const QString& error)
{
    if (m_finished || !m_reply)
        return;
    m_stopFailure = failure;
    m_stopError = error;
    // Ends in finish(), at once.
    m_reply->abort();
}

void NetworkHttpOperation::finish()
{
    if (m_finished)
        return;
    if (m_stopFailure == HttpFailure::None)
        readBody();
    m_finished = true;
    const HttpResponse result = response();
    m_reply->deleteLater();
    // From the event loop, so that a cancel never calls back into its caller.
    QMetaObject::invokeMethod(
        this,
        [this, result] {
            const HttpTransport::Completion completion = std::move(m_completion);
            deleteLater();
            completion(result);
        },
        Qt::QueuedConnection);
}

HttpResponse NetworkHttpOperation::response() const
{
    HttpResponse response;
    response.status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (m_stopFailure != HttpFailure::None) {
        response.failure = m_stopFailure;
        response.error = m_stopError;
        return response;
    }
    response.body = m_body;
    switch (m_reply->error()) {
    case QNetworkReply::NoError:
        break;
    // The transfer time-out aborts the reply as a cancel would; our own cancels were stopped above.
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TimeoutError:
        response.failure = HttpFailure::TimedOut;
        response.error = tr("Nothing arrived for %1 seconds.").arg(m_request.timeout.count() / 1000.0);
        return response;
    case QNetworkReply::SslHandshakeFailedError:
        response.failure = HttpFailure::Certificate;
        response.error = m_reply->errorString();
        return response;
    case QNetworkReply::InsecureRedirectError:
        response.failure = HttpFailure::Insecure;
        response.error = tr("The server redirected the request from https to plain http, which was refused.");
        return response;
    default:
        // A body cut short under a success status is no success either.
        if (response.status == 0 || (response.status >= 200 && response.status <= 299)) {
            response.failure = HttpFailure::Network;
            response.error = m_reply->errorString();
            return response;
        }
    }
    if (response.status < 200 || response.status > 299) {
        response.failure = HttpFailure::Status;
        response.error = tr("The server answered with status %1.").arg(response.status);
    }
    return response;
}
