#pragma once

#include <QDBusContext>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <chrono>

// Stands in for the application's side of the command-line bridge on a given bus: it owns the
// service name, acknowledges Submit and answers with targeted Response and Finish signals. Before
// its answer it sends what qb must ignore: a Response and a Finish for another request id from the
// owner, and a Response and a Finish with the right request id from a second connection that does
// not own the name.
class FakeQuillbin : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.velmora.Quillbin.CmdLine")

public:
    static const QString decoyRequestId;

    explicit FakeQuillbin(const QString& busAddress);
    ~FakeQuillbin() override;

    bool isServing() const { return m_serving; }

    void answerWith(const QStringList& responses, bool success);
    // Replies to Submit with an access-denied error, as for a caller of another user id.
    void refuseRequests();
    // Acknowledges the request, then leaves the bus without a Finish, as a crash would.
    void quitAfterAcknowledging();
    // Takes the request and never replies to the call, as an application stuck in other work.
    void neverAnswer();
    // Takes the request and leaves the bus without replying to the call.
    void quitWithoutAnswering();
    // Acknowledges and answers only after the delay, as an application busy with other requests.
    void answerAfter(std::chrono::milliseconds delay);
    // Sends the request's own Response and Finish only where a match rule of the requester admits
    // them, as a bus that delivers targeted signals only to matching rules would.
    void deliverOnlyMatched();

    QVariantMap lastRequest() const { return m_lastRequest; }
    // The request's own signals that deliverOnlyMatched() held back.
    int withheldSignals() const { return m_withheldSignals; }

public slots:
    void Submit(const QVariantMap& request);

private:
    enum class Behaviour { Answer, Refuse, Quit, Ignore, QuitUnanswered };

    void answer(const QDBusMessage& call, const QString& requestId);
    void sendReply(const char* signal, const QString& requester, const QString& requestId, const QVariant& value);
    bool requesterListens(const QString& requester, const char* signal, const QString& requestId) const;
    void sendDecoys(const QString& requester, const QString& requestId);
    void leaveBus();

    QString m_connectionName;
    QString m_impostorName;
    bool m_serving = false;
    Behaviour m_behaviour = Behaviour::Answer;
    std::chrono::milliseconds m_answerDelay {0};
    bool m_onlyMatched = false;
    int m_withheldSignals = 0;
    QStringList m_responses;
    bool m_success = true;
    QVariantMap m_lastRequest;
};
