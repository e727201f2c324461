/*
 * Holds a reply back until the settings have been written and then sends it according to the
 * outcome. The short form judges success by the text of its one response and passes it on to the
 * full form.
 */
#include "StoredChangeReply.h"

#include "platform/os/UserDefaults.h"
#include "shell/cmdline/CmdLineRequest.h"

namespace StoredChangeReply {

void send(const std::shared_ptr<CmdLineRequest>& request, const QStringList& responses, bool success)
{
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    // The callback may run after this function has returned, so it keeps its own copies of the
    // responses and a share of the request.
    defaults.whenSynchronized(&defaults, [request, responses, success](bool written) {
        if (!written) {
            // What failed to reach the file is not acknowledged; errors found before still are.
            for (const QString& response : responses) {
                // The prefix decides what survives a failed write: a line about missing files is
                // still sent, a "Successfully added" line is dropped.
                if (response.startsWith(QLatin1String("Error: ")))
                    request->sendResponse(response);
            }
            request->sendResponse(
                QStringLiteral("Error: Could not save the Drop Bar: the settings file could not be written"));
            request->sendFinish(false);
            return;
        }
        for (const QString& response : responses)
            request->sendResponse(response);
        request->sendFinish(success);
    });
}

void send(const std::shared_ptr<CmdLineRequest>& request, const QString& response)
{
    send(request, {response}, !response.startsWith(QLatin1String("Error: ")));
}

} // namespace StoredChangeReply
