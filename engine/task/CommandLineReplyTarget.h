#pragma once

#include <QString>

// The request of the command-line tool that started a run. The run's result and its end are sent to
// that request alone, so a waiting tool never prints another run's output or stops at another run's
// end. A run started any other way has no reply target and replies to nobody.
class CommandLineReplyTarget
{
public:
    // Why a run that the progress row's cancel button stopped failed, after "Error: ".
    static inline const QString kCancelledReason = QStringLiteral("The run was cancelled.");

    virtual ~CommandLineReplyTarget() = default;

    // One text for the tool to print.
    virtual void sendResponse(const QString& response) = 0;
    // A word to the person at the terminal, not part of the run's output: the run waits for them.
    virtual void sendNotice(const QString& notice) = 0;
    // The run is over; a run may end more than once (a result, then the process's exit), and the
    // tool stops at the first.
    virtual void sendFinish(bool success) = 0;
};
