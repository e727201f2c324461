#pragma once

// Remembers whether the application acknowledged the request, which tells a quit before the
// acknowledgement (the call's reply reports it) from a quit during the run.
class RunningHandler
{
public:
    bool receivedRunning() const { return m_receivedRunning; }
    void handleRunning() { m_receivedRunning = true; }

private:
    bool m_receivedRunning = false;
};
