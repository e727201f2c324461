#pragma once

#include <QCoreApplication>

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

// The one instance of T that the whole program shares, made on first use by T::shared(). A class
// becomes shared by deriving from SharedInstance<T>:
//   - T() makes the instance; a class with a private constructor befriends SharedInstance<T>;
//   - a class whose instance needs arguments or is a subclass declares
//     `static std::unique_ptr<T> makeShared()`, and shared() makes it with that.
//
// Tests put their own instance in place for as long as the Replacement that replaceShared() returns
// lives, and resetShared() drops the instance so that the next use makes a fresh one (after a test
// moved the folders it is made from). A replacement either hands its instance over or lends it
// (a test double that installs itself while it lives); when the Replacement ends, the instance
// before it is back. Replacements of one class end in the reverse order of their making.
//
// The instance is dropped while the application object is destroyed, so QObjects and widgets never
// outlive QCoreApplication. First use is safe from any thread; replacing and resetting are meant for
// the main thread while no other thread uses the instance. Making the instance must not ask for it.
template<typename T>
class SharedInstance
{
public:
    class [[nodiscard]] Replacement
    {
    public:
        Replacement(Replacement&& other) noexcept
            : m_previousOwned(std::move(other.m_previousOwned))
            , m_previous(other.m_previous)
            , m_active(std::exchange(other.m_active, false))
        {
        }
        Replacement& operator=(Replacement&&) = delete;
        ~Replacement()
        {
            if (!m_active)
                return;
            std::unique_ptr<T> replaced;
            {
                std::lock_guard lock(s_mutex);
                replaced = std::exchange(s_owned, std::move(m_previousOwned));
                s_instance.store(m_previous, std::memory_order_release);
            }
        }

    private:
        friend class SharedInstance;

        Replacement(std::unique_ptr<T> previousOwned, T* previous)
            : m_previousOwned(std::move(previousOwned))
            , m_previous(previous)
        {
        }

        std::unique_ptr<T> m_previousOwned;
        T* m_previous;
        bool m_active = true;
    };

    static T& shared()
    {
        if (T* instance = s_instance.load(std::memory_order_acquire))
            return *instance;
        std::lock_guard lock(s_mutex);
        if (T* instance = s_instance.load(std::memory_order_relaxed))
            return *instance;
        s_owned = make();
        s_instance.store(s_owned.get(), std::memory_order_release);
        if (!std::exchange(s_dropScheduled, true))
            qAddPostRoutine(&SharedInstance::dropAtApplicationExit);
        return *s_owned;
    }

    // The instance is destroyed here, unless a Replacement lent it.
    static void resetShared()
    {
        std::unique_ptr<T> dropped;
        {
            std::lock_guard lock(s_mutex);
            dropped = std::move(s_owned);
            s_instance.store(nullptr, std::memory_order_release);
        }
    }

    // The instance is destroyed when the Replacement ends.
    static Replacement replaceShared(std::unique_ptr<T> instance)
    {
        T* const replacement = instance.get();
        return install(std::move(instance), replacement);
    }

    // The caller keeps the instance, and must end the Replacement before it.
    static Replacement replaceShared(T& instance) { return install(nullptr, &instance); }

protected:
    SharedInstance() = default;
    ~SharedInstance() = default;

private:
    static std::unique_ptr<T> make()
    {
        if constexpr (requires { std::unique_ptr<T>(T::makeShared()); })
            return T::makeShared();
        else
            return std::unique_ptr<T>(new T());
    }

    static Replacement install(std::unique_ptr<T> owned, T* instance)
    {
        Q_ASSERT(instance);
        std::lock_guard lock(s_mutex);
        Replacement replacement(std::exchange(s_owned, std::move(owned)), s_instance.load(std::memory_order_relaxed));
        s_instance.store(instance, std::memory_order_release);
        return replacement;
    }

    // Runs again for an instance made anew while others are dropped, as Qt calls routines added meanwhile.
    static void dropAtApplicationExit()
    {
        {
            std::lock_guard lock(s_mutex);
            s_dropScheduled = false;
        }
        resetShared();
    }

    static inline std::mutex s_mutex;
    static inline std::atomic<T*> s_instance = nullptr;
    // The instance when it was made here or handed over; nothing when a Replacement lent it.
    static inline std::unique_ptr<T> s_owned;
    static inline bool s_dropScheduled = false;
};
