#pragma once

#include <QObject>
#include <QString>

// Prints the replies to this tool's own request and reports its end. The bridge subscribes these
// slots to the signals of the request's id only, so every call here belongs to our request.
// Replies still queued behind the finish are dropped: the run is over.
class ResponseHandler : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    bool receivedErrorResponse() const { return m_receivedErrorResponse; }

public slots:
    void handleResponse(const QString& requestId, const QString& response);
    void handleFinish(const QString& requestId, bool success);

signals:
    void finished(bool success);

private:
    bool m_receivedErrorResponse = false;
    bool m_receivedFinish = false;
};
