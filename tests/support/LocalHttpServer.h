#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QSslConfiguration>
#include <QString>
#include <QTcpServer>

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

private:
    void serve(QTcpSocket* socket);

    std::unique_ptr<QTcpServer> m_server;
    bool m_tls = false;
    Responder m_responder;
    QList<Request> m_requests;
};
