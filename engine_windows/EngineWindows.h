#pragma once

// Answers the engine's requests for windows (EngineHooks::Windows) while it lives. The application
// makes one at start-up; a test makes one to drive the real windows.
class EngineWindows
{
public:
    EngineWindows();
    ~EngineWindows();
    EngineWindows(const EngineWindows&) = delete;
    EngineWindows& operator=(const EngineWindows&) = delete;
};
