/*
 * Serves HTTP from the event loop of the thread it lives in: a new connection is wired to serve(),
 * which looks at the incoming data until a whole request is there, records it, asks the responder
 * for an answer and writes it. A plain answer goes out at once and closes the connection. Filler
 * and trickled bodies go through stream(), which sends them on from socket or timer signals, so
 * nothing moves while the event loop stands still.
 */
#include "LocalHttpServer.h"

#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <memory>

LocalHttpServer::LocalHttpServer(int status, QByteArray body)
    : LocalHttpServer([status, body = std::move(body)](const Request&) {
        return Answer {status, body};
    })
{
}

LocalHttpServer::LocalHttpServer(Responder responder,
                                 const std::optional<QSslConfiguration>& tls,
                                 const QHostAddress& host)
    : m_tls(tls.has_value())
    , m_responder(std::move(responder))
{
    if (tls) {
        auto server = std::make_unique<QSslServer>();
        server->setSslConfiguration(*tls);
        m_server = std::move(server);
    } else {
        m_server = std::make_unique<QTcpServer>();
    }
    // No port is given, so the system picks a free one and address() is the way to learn it.
    m_server->listen(host);
    // Over TLS a connection is pending only once its handshake is done.
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            // Data may have come in before readyRead was connected, and no further signal would
            // announce it.
            if (socket->bytesAvailable() > 0)
                serve(socket);
        }
    });
}

std::optional<QSslConfiguration> LocalHttpServer::selfSignedTls(const QString& folder)
{
    QProcess openssl;
    openssl.start("openssl",
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1", "-addext",
                   "subjectAltName=IP:127.0.0.1", "-keyout", folder + "/key.pem", "-out", folder + "/certificate.pem"});
    // This also covers a machine without openssl, as waitForFinished() returns false when the
    // process never started.
    if (!openssl.waitForFinished() || openssl.exitCode() != 0)
        return std::nullopt;
    QFile certificate(folder + "/certificate.pem");
    QFile key(folder + "/key.pem");
    if (!certificate.open(QIODevice::ReadOnly) || !key.open(QIODevice::ReadOnly))
        return std::nullopt;
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(QSslCertificate(certificate.readAll()));
    configuration.setPrivateKey(QSslKey(key.readAll(), QSsl::Rsa));
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    return configuration;
}

QString LocalHttpServer::address() const
{
    const QHostAddress host = m_server->serverAddress();
    // An IPv6 address needs brackets in a URL, or its colons would run into the port's.
    const QString hostText
        = host.protocol() == QAbstractSocket::IPv6Protocol ? "[" + host.toString() + "]" : host.toString();
    return QStringLiteral("%1://%2:%3").arg(m_tls ? "https" : "http", hostText).arg(m_server->serverPort());
}

// Answers once the head and the announced body have arrived; until then the data stays unread.
void LocalHttpServer::serve(QTcpSocket* socket)
{
    const QByteArray data = socket->peek(socket->bytesAvailable());
    const qsizetype headEnd = data.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    Request request;
    const QList<QByteArray> headLines = data.left(headEnd).split('\n');
    // value() gives an empty part when the request line has too few, so a malformed one is still
    // recorded and answered.
    const QList<QByteArray> requestLine = headLines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    for (qsizetype i = 1; i < headLines.size(); ++i) {
        const qsizetype colon = headLines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(headLines[i].left(colon).trimmed().toLower(), headLines[i].mid(colon + 1).trimmed());
    }
    // A request without a Content-Length counts as having no body. The 4 below is the blank line
    // that ends the head: a head of 60 bytes and a length of 10 need 74 bytes before the request
    // is answered.
    const qsizetype length = request.headers.value("content-length", "0").toLongLong();
    if (data.size() < headEnd + 4 + length)
        return;
    request.body = data.mid(headEnd + 4, length);
    // Takes exactly this request out of the socket; left there, it would be answered again on the
    // next readyRead.
    socket->read(headEnd + 4 + length);
    m_requests << request;

    const Answer answer = m_responder(request);
    QByteArray head = QByteArrayLiteral("HTTP/1.1 ") + QByteArray::number(answer.status)
        + " Answer\r\nContent-Type: " + answer.contentType + "\r\nConnection: close\r\n";
    // Without an announced length, the client knows the end of the filler by the closing of the
    // connection.
    if (!answer.fillerSize)
        head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    for (const auto& [name, value] : answer.headers)
        head += name + ": " + value + "\r\n";
    socket->write(head + "\r\n");
    // stallAfter has no effect on either of these.
    if (answer.fillerSize || answer.trickle) {
        stream(socket, answer);
        return;
    }
    // The head has announced the full size, so with a body of 10 bytes and a stallAfter of 4 the
    // client waits for 6 bytes that never come.
    const QByteArray sent = answer.body.left(answer.stallAfter.value_or(answer.body.size()));
    socket->write(sent);
    m_bodyBytesSent += sent.size();
    // disconnectFromHost() still sends what waits unwritten before it closes.
    if (!answer.stallAfter)
        socket->disconnectFromHost();
}

void LocalHttpServer::stream(QTcpSocket* socket, const Answer& answer)
{
    constexpr qint64 kChunk = 64 * 1024;
    const bool trickle = answer.trickle.has_value();
    const qint64 size = answer.fillerSize.value_or(answer.body.size());
    const QByteArray body = answer.fillerSize ? QByteArray(kChunk, 'x') : answer.body;
    // The count is shared because the connection below keeps its own copy of send, and that copy
    // must go on where the direct call stopped.
    auto sent = std::make_shared<qint64>(0);
    auto send = [this, socket, body, filler = answer.fillerSize.has_value(), size, sent, trickle] {
        // Filler is made only while little waits unsent, so the client's pace sets the server's.
        do {
            if (*sent >= size) {
                socket->disconnectFromHost();
                return;
            }
            // For example, 100000 bytes of filler go out as 65536 and then 34464, while a trickle
            // takes one byte at each call.
            const qint64 length = std::min(trickle ? 1 : kChunk, size - *sent);
            const QByteArray data = filler ? body.left(length) : body.mid(*sent, length);
            socket->write(data);
            *sent += data.size();
            m_bodyBytesSent += data.size();
        } while (!trickle && socket->bytesToWrite() < kChunk);
    };
    if (trickle) {
        // The socket owns the timer, so the ticks end when the connection is deleted.
        auto* timer = new QTimer(socket);
        connect(timer, &QTimer::timeout, socket, send);
        timer->start(*answer.trickle);
    } else {
        // Each bytesWritten tops the socket up again until at least one chunk waits unsent or the
        // whole size has been handed over.
        connect(socket, &QTcpSocket::bytesWritten, socket, send);
        send();
    }
}
