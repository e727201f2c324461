#pragma once

// Puts a hooks holder (EngineHooks, ShellHooks) back as it was when this was made, so that what one
// test fills never reaches the next. Declared before whatever fills the hooks, it outlives it.
template<typename Hooks>
class RestoredHooks
{
public:
    RestoredHooks()
        : m_saved(Hooks::shared())
    {
    }
    ~RestoredHooks() { Hooks::shared() = m_saved; }
    RestoredHooks(const RestoredHooks&) = delete;
    RestoredHooks& operator=(const RestoredHooks&) = delete;

private:
    const Hooks m_saved;
};
