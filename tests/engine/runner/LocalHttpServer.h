#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QTcpServer>

// A one-answer-fits-all HTTP server on 127.0.0.1 for actions that call a web service: it records
// each request and answers every one with the status and body it was given.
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

    LocalHttpServer(int status, QByteArray body);

    QString address() const; // "http://127.0.0.1:<port>"
    QList<Request> requests() const { return m_requests; }

private:
    void serve(QTcpSocket* socket);

    QTcpServer m_server;
    int m_status;
    QByteArray m_body;
    QList<Request> m_requests;
};
