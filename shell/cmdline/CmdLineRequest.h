#pragma once

#include "engine/task/CommandLineReplyTarget.h"

#include <QDBusConnection>
#include <QString>

// One request of a command-line tool, and the only way its replies leave the application: every
// Response and Finish is a signal addressed to the tool that sent the request and carries the
// request's id, so no other tool sees it. At most one Finish is sent and nothing after it. A request
// dropped before it was finished (a run that was never started, a rename dialog that was cancelled)
// finishes as a failure then, so its tool never waits for an end that cannot come.
class CmdLineRequest : public CommandLineReplyTarget
{
public:
    // `requester` is the unique bus name of the caller.
    CmdLineRequest(const QDBusConnection& connection, const QString& requester, const QString& requestId);
    ~CmdLineRequest() override;
    CmdLineRequest(const CmdLineRequest&) = delete;
    CmdLineRequest& operator=(const CmdLineRequest&) = delete;

    void sendResponse(const QString& response) override;
    void sendNotice(const QString& notice) override;
    void sendFinish(bool success) override;
    // Sends the text, then a Finish that fails when the text is an "Error: " reply.
    void reply(const QString& response);

    bool isFinished() const { return m_finished; }
    const QString& requester() const { return m_requester; }
    const QString& requestId() const { return m_requestId; }

private:
    void sendSignal(const char* name, const QVariant& value);

    QDBusConnection m_connection;
    QString m_requester;
    QString m_requestId;
    bool m_finished = false;
};
