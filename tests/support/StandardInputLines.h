#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QSocketNotifier>

#include <functional>
#include <unistd.h>

// For helper programs that tests drive through their standard input: calls the handler with every
// line read (without its line feed) from the event loop, and quits the application when the input
// ends. Header-only, as helpers link only the libraries they exercise.
class StandardInputLines
{
public:
    explicit StandardInputLines(std::function<void(const QByteArray& line)> handler)
        : m_handler(std::move(handler))
        , m_notifier(STDIN_FILENO, QSocketNotifier::Read)
    {
        QObject::connect(&m_notifier, &QSocketNotifier::activated, [this] { read(); });
    }

private:
    void read()
    {
        char buffer[256];
        const ssize_t length = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (length <= 0) {
            m_notifier.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        m_pending.append(buffer, length);
        qsizetype end = 0;
        while ((end = m_pending.indexOf('\n')) >= 0) {
            const QByteArray line = m_pending.left(end);
            m_pending.remove(0, end + 1);
            m_handler(line);
        }
    }

    std::function<void(const QByteArray& line)> m_handler;
    QSocketNotifier m_notifier;
    QByteArray m_pending;
};
