#pragma once

#include "engine/task/CommandLineReplyTarget.h"

#include <QList>
#include <QStringList>

// A command-line request that keeps the replies it was sent.
class RecordingReplyTarget : public CommandLineReplyTarget
{
public:
    void sendResponse(const QString& response) override { responses.append(response); }
    void sendFinish(bool success) override { finishes.append(success); }

    QStringList responses;
    QList<bool> finishes;
};
