/*
 * Carries one HTTP request from sending to a single call of its completion. Several replies may
 * serve it in turn: headersArrived() either follows a redirect, which drops the reply and sends
 * again, or checks the announced size, and readBody() collects the body or hands it to the sink.
 * Cancelling, the deadline and refused answers go through stop(), which records the reason and
 * aborts the reply. The end of the last reply reaches finish(), which builds the response, queues
 * the completion and has the operation delete itself.
 */
#include "NetworkHttpOperation.h"

#include <QNetworkRequest>
#include <QTimer>

namespace {

constexpr qint64 kReadBufferSize = 1024 * 1024;
constexpr int kMostRedirects = 20;
const QList<int> kRedirectStatuses {301, 302, 303, 307, 308};

} // namespace

NetworkHttpOperation::NetworkHttpOperation(QNetworkAccessManager& manager,
                                           HttpTransport::Request request,
                                           HttpTransport::Completion completion,
                                           QObject* parent)
    : m_manager(manager)
    , m_request(std::move(request))
    , m_completion(std::move(completion))
    , m_url(m_request.url)
{
    setParent(parent);
    // The deadline spans the whole request, redirects included, whereas the transfer time-out in
    // send() starts anew with each reply.
    if (m_request.deadline) {
        auto* deadline = new QTimer(this);
        deadline->setSingleShot(true);
        connect(deadline, &QTimer::timeout, this, [this] {
            stop(HttpFailure::TimedOut,
                 tr("The answer did not arrive in full within %1 seconds.").arg(m_request.deadline->count() / 1000.0));
        });
        deadline->start(*m_request.deadline);
    }
    send();
}

NetworkHttpOperation::~NetworkHttpOperation()
{
    if (!m_reply || m_finished)
        return;
    // Disconnected first, since the abort would otherwise call finish() on an object being
    // destroyed.
    m_reply->disconnect(this);
    m_reply->abort();
    m_reply->deleteLater();
}

void NetworkHttpOperation::cancel()
{
    stop(HttpFailure::Cancelled, tr("The request was cancelled."));
}

// Runs once for each hop, from m_url and the method and body in m_request, which followRedirect()
// may have changed.
void NetworkHttpOperation::send()
{
    QNetworkRequest request(m_url);
    request.setTransferTimeout(static_cast<int>(m_request.timeout.count()));
    if (m_request.method == "POST") {
        request.setHeader(QNetworkRequest::ContentTypeHeader, m_request.contentType);
        m_reply = m_manager.post(request, m_request.body);
    } else {
        m_reply = m_manager.get(request);
    }
    // The body waits in the network library's buffer only until it is read; beyond this the server is
    // held back, so a cap on the body is also a cap on what is held.
    m_reply->setReadBufferSize(kReadBufferSize);
    QNetworkReply* reply = m_reply;
    if (m_request.ignoreCertificateErrors)
        connect(reply, &QNetworkReply::sslErrors, reply, [reply] { reply->ignoreSslErrors(); });
    connect(reply, &QNetworkReply::metaDataChanged, this, &NetworkHttpOperation::headersArrived);
    connect(reply, &QNetworkReply::readyRead, this, &NetworkHttpOperation::readBody);
    connect(reply, &QNetworkReply::finished, this, &NetworkHttpOperation::finish);
}

void NetworkHttpOperation::headersArrived()
{
    if (m_finished)
        return;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QUrl location = m_reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    if (kRedirectStatuses.contains(status) && location.isValid()) {
        // The target may be relative, so it is resolved against the address of the current hop,
        // not the first one.
        followRedirect(status, m_url.resolved(location));
        return;
    }
    // An oversized answer is stopped here before its body is read. One that announces no size is
    // measured in readBody() as it arrives.
    const std::optional<qint64> size = announcedSize();
    if (m_request.maxBodySize && size && *size > *m_request.maxBodySize && !m_request.keepStartOfLargerBody)
        stop(HttpFailure::TooLarge, tooLargeError());
}

// Followed here rather than by the network library, so that each hop is held to the request's rule
// before anything is sent to it.
void NetworkHttpOperation::followRedirect(int status, const QUrl& target)
{
    // Twenty redirects are followed; the twenty-first ends the request.
    if (++m_redirects > kMostRedirects) {
        stop(HttpFailure::Network, tr("The server redirected the request more than %1 times.").arg(kMostRedirects));
        return;
    }
    const QString scheme = target.scheme();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        stop(HttpFailure::Insecure,
             tr("The server redirected the request to %1, which was refused: only http and https are followed.")
                 .arg(target.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery)));
        return;
    }
    // An empty text means the hop is allowed; any other text becomes the error reported.
    const QString refusal = m_request.redirectRefusal ? m_request.redirectRefusal(m_url, target) : QString();
    if (!refusal.isEmpty()) {
        stop(HttpFailure::Insecure, refusal);
        return;
    }
    // As browsers do: only 307 and 308 repeat a form's post; the others fetch the new address.
    if (status != 307 && status != 308) {
        // Changed in m_request itself, so the hops after this one stay a GET too.
        m_request.method = "GET";
        m_request.body.clear();
    }
    // Disconnected before the abort, which would otherwise reach finish() and end the whole
    // operation instead of this hop.
    m_reply->disconnect(this);
    m_reply->abort();
    m_reply->deleteLater();
    m_url = target;
    send();
}

void NetworkHttpOperation::readBody()
{
    // The abort at the end of this method leads through finish() back here, and m_cutAtCap then
    // keeps the body from growing past the cap.
    if (m_finished || m_cutAtCap)
        return;
    QByteArray data = m_reply->readAll();
    m_received += data.size();
    if (m_request.maxBodySize && m_received > *m_request.maxBodySize) {
        if (!m_request.keepStartOfLargerBody) {
            stop(HttpFailure::TooLarge, tooLargeError());
            return;
        }
        // With a cap of 1000 bytes, 900 received and 300 more arriving, the count is 1200: 200
        // bytes are chopped and 100 kept.
        data.chop(m_received - *m_request.maxBodySize);
        m_received = *m_request.maxBodySize;
        m_cutAtCap = true;
    }
    // With a sink, m_body stays empty, and a partial write counts as a failure.
    if (!m_request.sink) {
        m_body += data;
    } else if (m_request.sink->write(data) != data.size()) {
        stop(HttpFailure::FileNotWritten,
             tr("The download could not be written: %1").arg(m_request.sink->errorString()));
        return;
    }
    if (m_request.progress && !data.isEmpty())
        m_request.progress(m_received, announcedSize());
    // The rest is not wanted; ends in finish(), at once.
    if (m_cutAtCap && !m_reply->isFinished())
        m_reply->abort();
}

// Needs a cap to be set, as both callers have checked: the optional is read without a test.
QString NetworkHttpOperation::tooLargeError() const
{
    const qint64 cap = *m_request.maxBodySize;
    constexpr qint64 kKilobyte = 1024;
    constexpr qint64 kMegabyte = 1024 * kKilobyte;
    // Uses the largest unit that divides the cap evenly: 2097152 reads as 2 MB and 2048 as 2 KB,
    // but 1536 as 1536 bytes.
    const QString size = cap % kMegabyte == 0 ? tr("%1 MB").arg(cap / kMegabyte)
        : cap % kKilobyte == 0                ? tr("%1 KB").arg(cap / kKilobyte)
                                              : tr("%1 bytes").arg(cap);
    return tr("The answer is larger than %1, the most that is accepted.").arg(size);
}

std::optional<qint64> NetworkHttpOperation::announcedSize() const
{
    bool known = false;
    const qint64 size = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    // Under a Content-Encoding the announced length is that of the encoded body, while m_received
    // counts decoded bytes, so the two cannot be compared.
    if (!known || m_reply->hasRawHeader("Content-Encoding"))
        return std::nullopt;
    return size;
}

void NetworkHttpOperation::stop(HttpFailure failure, const QString& error)
{
    // Once finish() has run, a late cancel or deadline changes nothing.
    if (m_finished || !m_reply)
        return;
    // Recorded before the abort, because finish() runs within it and reads both.
    m_stopFailure = failure;
    m_stopError = error;
    // Ends in finish(), at once.
    m_reply->abort();
}

// The completion is queued on the operation itself, so destroying the operation before the event
// loop gets to it drops the call.
void NetworkHttpOperation::finish()
{
    if (m_finished)
        return;
    // Bytes may still be buffered when the reply ends. They are read before m_finished is set, as
    // readBody() does nothing after that, and a failure met here still gets into the response.
    if (m_stopFailure == HttpFailure::None)
        readBody();
    m_finished = true;
    const HttpResponse result = response();
    m_reply->deleteLater();
    // From the event loop, so that a cancel never calls back into its caller.
    QMetaObject::invokeMethod(
        this,
        [this, result] {
            // Held in a local, so that it stays valid even if it destroys the operation while
            // running.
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
    // The recorded reason goes first: after our own abort the reply would report just a cancelled
    // operation, which is taken for a time-out below.
    if (m_stopFailure != HttpFailure::None) {
        response.failure = m_stopFailure;
        response.error = m_stopError;
        return response;
    }
    // Set before the error is judged, so the failures below still carry what was received, such as
    // a server's error page.
    response.body = m_body;
    // The request itself ended the transfer at the cap.
    const QNetworkReply::NetworkError error = m_cutAtCap ? QNetworkReply::NoError : m_reply->error();
    switch (error) {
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
    // A status such as 404 also counts as an error of the reply; it passes on to the status check
    // below. Status 0 means that no answer came at all.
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
