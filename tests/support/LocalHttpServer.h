#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QSslConfiguration>
#include <QString>
#include <QTcpServer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// An HTTP server on 127.0.0.1 (or ::1) for code that calls a web service: it records each request and
// answers it with what it was given, one answer for all or one per request. Over TLS when given a
// certificate.
class LocalHttpServer : public QObject
{
    Q_OBJECT

public:
    struct Request
    {
        QByteArray method;
        QByteArray target;
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };

    struct Answer
    {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "text/plain";
        // Further header lines, such as a redirect's Location.
        QList<std::pair<QByteArray, QByteArray>> headers = {};
        // When set, only this many bytes of the body are sent, and then nothing more while the
        // connection stays open: a server that stalls.
        std::optional<qsizetype> stallAfter = std::nullopt;
        // When set, the body is this many bytes of filler instead, announced by no Content-Length and
        // made only as the client takes it: a server that sends too much without holding it.
        std::optional<qint64> fillerSize = std::nullopt;
        // When set, the body is sent one byte at each interval: a server that trickles.
        std::optional<std::chrono::milliseconds> trickle = std::nullopt;
    };

    using Responder = std::function<Answer(const Request& request)>;

    LocalHttpServer(int status, QByteArray body);
    explicit LocalHttpServer(Responder responder,
                             const std::optional<QSslConfiguration>& tls = std::nullopt,
                             const QHostAddress& host = QHostAddress::LocalHost);

    // A certificate for 127.0.0.1 that nobody signed, made by openssl in the folder, for a TLS server.
    static std::optional<QSslConfiguration> selfSignedTls(const QString& folder);

    // "http://127.0.0.1:<port>" (or "http://[::1]:<port>"), or "https://..." over TLS.
    QString address() const;
    QList<Request> requests() const { return m_requests; }
    // How many bytes of bodies the server has handed to its connections so far.
    qint64 bodyBytesSent() const { return m_bodyBytesSent; }

private:
    void serve(QTcpSocket* socket);
    // Sends the body a part at a time: filler as the connection takes it, or a byte per interval.
    void stream(QTcpSocket* socket, const Answer& answer);

    std::unique_ptr<QTcpServer> m_server;
    bool m_tls = false;
    Responder m_responder;
    QList<Request> m_requests;
    qint64 m_bodyBytesSent = 0;
};
