#pragma once

#include <QLoggingCategory>
#include <QTimer>

#include <atomic>
#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

// Unset hooks are reported under their own category, so a log check can find them whatever layer
// made the call.
inline const QLoggingCategory& lcHook()
{
    static const QLoggingCategory category("quillbin.hook");
    return category;
}

template<typename Signature>
class Hook;

// A call that a lower layer makes into a higher one, which fills it at start-up, so that the link
// order stays one way. Until it is set, calling it does what its declaration states (nothing, a
// fixed answer, or a stand-in function) and logs a warning naming it the first time: a part the
// running application should have filled shows up in the log instead of failing silently.
//
// Hooks are set at start-up and called on the main thread; the warning flag alone may be touched
// from anywhere.
template<typename Result, typename... Args>
class Hook<Result(Args...)>
{
    // What a hook with a result answers while unset; nothing for one without.
    struct NoAnswer
    {
    };
    using Answer = std::conditional_t<std::is_void_v<Result>, NoAnswer, Result>;

public:
    using Function = std::function<Result(Args...)>;

    // Unset, a call does nothing.
    explicit Hook(const char* name) requires(std::is_void_v<Result>)
        : m_name(name)
    {
    }

    // Unset, a call is handed to this function (a completion that must still be answered, say).
    Hook(const char* name, Function whenUnset) requires(std::is_void_v<Result>)
        : m_name(name)
        , m_whenUnset(std::move(whenUnset))
    {
    }

    // Unset, a call answers this value.
    Hook(const char* name, Answer whenUnset) requires(!std::is_void_v<Result>)
        : m_name(name)
        , m_whenUnset([whenUnset](Args...) { return whenUnset; })
    {
    }

    // A copy is that hook as it stands, including whether it has warned, so that a test can put
    // back the hooks it found by assigning a copy taken before.
    Hook(const Hook& other)
        : m_name(other.m_name)
        , m_function(other.m_function)
        , m_whenUnset(other.m_whenUnset)
        , m_warned(other.m_warned.load())
        , m_optional(other.m_optional)
    {
    }

    Hook& operator=(const Hook& other)
    {
        m_name = other.m_name;
        m_function = other.m_function;
        m_whenUnset = other.m_whenUnset;
        m_warned = other.m_warned.load();
        m_optional = other.m_optional;
        return *this;
    }

    // An empty function unsets the hook.
    void set(Function function) { m_function = std::move(function); }
    bool isSet() const { return static_cast<bool>(m_function); }

    Result operator()(Args... args) const
    {
        if (m_function)
            return m_function(std::forward<Args>(args)...);
        if (!m_optional && !m_warned.exchange(true))
            qCWarning(lcHook).noquote() << "Hook" << m_name << "called before anything set it";
        if constexpr (std::is_void_v<Result>) {
            if (m_whenUnset)
                m_whenUnset(std::forward<Args>(args)...);
        } else {
            return m_whenUnset(std::forward<Args>(args)...);
        }
    }

    // Calls the hook on a later turn of the event loop, once the caller's work is done; whatever is
    // set by then is what runs.
    void later(Args... args) const
    {
        QTimer::singleShot(0, [this, args...] { (*this)(args...); });
    }

private:
    const char* m_name;
    Function m_function;
    Function m_whenUnset;
    mutable std::atomic<bool> m_warned = false;

protected:
    // Set by OptionalHook alone.
    bool m_optional = false;
};

// A hook that a part the application has not built yet will fill. Until then every call is expected:
// it does what the declaration states and logs nothing, because nothing the running application should
// have is missing. It becomes a plain Hook in the change that builds that part.
template<typename Signature>
class OptionalHook : public Hook<Signature>
{
public:
    template<typename... Declaration>
    explicit OptionalHook(
        Declaration&&... declaration) requires std::constructible_from<Hook<Signature>, Declaration...>
        : Hook<Signature>(std::forward<Declaration>(declaration)...)
    {
        this->m_optional = true;
    }
};
