#pragma once

#include <QEasingCurve>
#include <QList>

#include <chrono>

// While a ReplacingScope lives, layers animate their frame changes (a reorder, the special-actions
// section opening or closing); outside of one, every geometry change takes effect at once. Scopes
// nest, and the innermost one sets the pace; main thread only.
class ReplacingScope
{
public:
    static constexpr std::chrono::milliseconds kDefaultDuration {250};

    // The layers slide with the grid's ease-in-ease-out timing over the default duration, or at the
    // pace given (to keep in step with a window that resizes linearly, say).
    ReplacingScope();
    ReplacingScope(std::chrono::milliseconds duration, const QEasingCurve& easing);
    ~ReplacingScope();
    ReplacingScope(const ReplacingScope&) = delete;
    ReplacingScope& operator=(const ReplacingScope&) = delete;

    static bool isActive();
    // The pace of the innermost scope; meaningful only while one is active.
    static std::chrono::milliseconds duration();
    static QEasingCurve easing();

private:
    struct Pace
    {
        std::chrono::milliseconds duration;
        QEasingCurve easing;
    };
    static inline QList<Pace> s_paces;
};
