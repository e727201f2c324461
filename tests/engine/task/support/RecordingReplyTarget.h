#pragma once

#include "engine/task/CommandLineReplyTarget.h"

#include <QList>
#include <QStringList>

// A command-line request that keeps the replies it was sent.
class RecordingReplyTarget : public CommandLineReplyTarget
{
public:
    void sendResponse(const QString& response) override { responses.append(response); }
    void sendNotice(const QString& notice) override { notices.append(notice); }
    void sendFinish(bool success) override
    {
        if (finishes.isEmpty())
            responsesBeforeFinish = responses.size();
        finishes.append(success);
    }

    QStringList responses;
    QStringList notices;
    QList<bool> finishes;
    // How many responses had arrived when the first finish did, which is when the tool stops listening.
    qsizetype responsesBeforeFinish = -1;
};
