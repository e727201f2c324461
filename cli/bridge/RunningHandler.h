#pragma once

// Remembers whether the application acknowledged the request, which is all the answer check needs.
class RunningHandler
{
public:
    bool receivedRunning() const { return m_receivedRunning; }
    void handleRunning() { m_receivedRunning = true; }

private:
    bool m_receivedRunning = false;
};
