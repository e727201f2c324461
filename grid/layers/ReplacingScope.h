#pragma once

// While a ReplacingScope lives, layers animate their frame changes (a reorder, the special-actions
// section opening or closing); outside of one, every geometry change takes effect at once. Scopes
// nest; main thread only.
class ReplacingScope
{
public:
    ReplacingScope();
    ~ReplacingScope();
    ReplacingScope(const ReplacingScope&) = delete;
    ReplacingScope& operator=(const ReplacingScope&) = delete;

    static bool isActive();

private:
    static inline int s_depth = 0;
};
