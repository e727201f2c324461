#pragma once

// A running action without a script process (a built-in action) whose progress row can stop it.
class CancellableAction
{
public:
    virtual ~CancellableAction() = default;
    virtual void cancel() = 0;
};
