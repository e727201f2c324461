#pragma once

#include "platform/gui/Alert.h"

#include <optional>

// Notes the alerts shown while it lives. A request handler holds one while it handles a request: an
// alert met on the way is the reason the request fails, and the caller reads the alert's text at once
// instead of waiting for the user to dismiss it. Watches may nest; each notes every alert. Main thread
// only.
class AlertWatch
{
public:
    AlertWatch();
    ~AlertWatch();
    AlertWatch(const AlertWatch&) = delete;
    AlertWatch& operator=(const AlertWatch&) = delete;

    // The first alert shown since the watch began, if any.
    const std::optional<Alert>& firstAlert() const { return m_firstAlert; }

    // Called by AlertHelper for every alert it shows.
    static void alertShown(const Alert& alert);

private:
    std::optional<Alert> m_firstAlert;
};
