#pragma once

#include <QString>

#include <atomic>
#include <memory>
#include <mutex>

class QThread;

// How long a running Quillbin's main thread could not answer, seen from outside: a thread of the
// benchmark asks the application for the description of its Services object on the session bus
// (Introspect), one request at a time, 2 ms after each answer. Qt answers that on the object's thread,
// the main one, at its next turn of the event loop, so the longest wait for an answer is the longest
// turn (less at most the 2 ms between requests); a bus Ping (answered by the application's bus thread)
// or an X round trip (answered by the server) would come back even while the main thread is stuck.
// The object is served once the launch has ended: until then every request fails. Beside the wait, the processor time
// the main thread used meanwhile (from /proc): a long wait in which it hardly ran was the machine's, not the program's.
class MainLoopProbe
{
public:
    struct Span
    {
        // The longest wait for an answer, and the main thread's processor time during that wait.
        double longestMilliseconds = 0;
        double busyMilliseconds = 0;
        int answers = 0;
        // Requests answered with an error or not at all within 30 s.
        int failures = 0;
    };

    // Starts asking the application with that process id on that bus.
    MainLoopProbe(const QString& busAddress, qint64 processId);
    // Stops asking; waits for the request under way.
    ~MainLoopProbe();
    MainLoopProbe(const MainLoopProbe&) = delete;
    MainLoopProbe& operator=(const MainLoopProbe&) = delete;

    // The answers since the previous call (or the start), and a new span from now.
    Span take();

private:
    void ask(const QString& busAddress);

    QString m_schedStatPath;
    std::atomic<bool> m_stopping {false};
    std::mutex m_mutex;
    Span m_span;
    std::unique_ptr<QThread> m_thread;
};
