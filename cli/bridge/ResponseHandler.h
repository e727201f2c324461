#pragma once

#include <optional>
#include <string_view>

// Prints the replies to this tool's own request and reports its end. The bridge hands it only the
// signals of the request's id from the application that took the request, so every call here
// belongs to our request. Replies still queued behind the finish are dropped: the run is over.
class ResponseHandler
{
public:
    void handleResponse(std::string_view response);
    // Goes to the error stream, so the run's output stays what the run gave.
    void handleNotice(std::string_view notice);
    // A reply whose text could not be read; the run counts as failed rather than cut short in silence.
    void handleUnreadableResponse();
    // The exit status the run ends with, or nothing when it had ended already.
    std::optional<int> handleFinish(bool success);

private:
    bool m_receivedErrorResponse = false;
    bool m_receivedFinish = false;
};
