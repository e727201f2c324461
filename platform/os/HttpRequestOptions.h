#pragma once

#include <QtGlobal>

#include <chrono>
#include <optional>

// How one request of HttpClient runs. The defaults are those of an ordinary page or service request.
struct HttpRequestOptions
{
    enum class Certificates {
        // Certificate errors end the request unless the "DisableSSLVerify" setting says to go on.
        FollowSetting,
        // Certificate errors always end the request, whatever the setting says, and plain http is refused
        // except to this machine, for the first address and every address it is redirected to: what
        // such a request fetches is code the user will run.
        NeverIgnoreErrors,
    };

    // How long the transfer may go without receiving anything.
    std::chrono::milliseconds timeout {60000};
    // How long the whole request may take, however steadily its body arrives; unlimited when unset.
    // Running out ends it with HttpFailure::TimedOut.
    std::optional<std::chrono::milliseconds> deadline;
    // A body larger than this ends the request with HttpFailure::TooLarge and nothing of it is kept.
    std::optional<qint64> maxBodySize;
    // Instead, such a body ends the request at the cap, a success with the body's first maxBodySize
    // bytes: for a reader that needs only the start of it, as a page's head.
    bool keepStartOfLargerBody = false;
    Certificates certificates = Certificates::FollowSetting;
};
