/*
 * Listens on a free loopback port and is driven by Qt signals, so requests are answered while the
 * owning thread processes events. Arriving bytes lead to serve(), which peeks until a request is
 * complete, then records it, writes the fixed answer and closes the connection.
 */
#include "LocalHttpServer.h"

#include <QTcpSocket>

LocalHttpServer::LocalHttpServer(int status, QByteArray body)
    : m_status(status)
    , m_body(std::move(body))
{
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // One signal can stand for several waiting connections, so the queue is emptied each time.
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QString LocalHttpServer::address() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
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
    const QList<QByteArray> requestLine = headLines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    for (qsizetype i = 1; i < headLines.size(); ++i) {
        // Only the first colon divides name from value, so a host value with a port stays whole.
        const qsizetype colon = headLines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(headLines[i].left(colon).trimmed().toLower(), headLines[i].mid(colon + 1).trimmed());
    }
    const qsizetype length = request.headers.value("content-length", "0").toLongLong();
    // The 4 counts the blank line's "\r\n\r\n": a head of 100 bytes with a length of 7 needs 111
    // bytes.
    if (data.size() < headEnd + 4 + length)
        return;
    request.body = data.mid(headEnd + 4, length);
    socket->read(headEnd + 4 + length);
    m_requests << request;

    socket->write(QByteArrayLiteral("HTTP/1.1 ") + QByteArray::number(m_status)
                  + " Answer\r\nContent-Type: "
                    "text/plain\r\nConnection: close\r\nContent-Length: "
                  + QByteArray::number(m_body.size()) + "\r\n\r\n" + m_body);
    // Closes only after the pending answer is written; the disconnected signal then deletes the
    // socket.
    socket->disconnectFromHost();
}
