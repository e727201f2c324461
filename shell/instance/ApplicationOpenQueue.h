#pragma once

#include <QObject>
#include <QStringList>

#include <deque>

// Holds the arguments of the application's own start and of later starts until launch has finished,
// then hands them to the opening hooks of ShellHooks in the order they arrived, on a later turn of the
// event loop so that neither a D-Bus caller nor the launch sequence waits for what the hooks do. Every
// file, URL and reopen is logged, whether its hook is set or not.
class ApplicationOpenQueue : public QObject
{
    Q_OBJECT
public:
    explicit ApplicationOpenQueue(QObject* parent = nullptr);

    // Takes a list as ApplicationArguments describes it; an empty list is a reopen.
    void enqueue(const QStringList& arguments);
    void release();

private:
    void scheduleDelivery();
    void deliverPending();
    static void deliver(const QStringList& arguments);

    std::deque<QStringList> m_pending;
    bool m_released = false;
    bool m_deliveryScheduled = false;
    // A hook that runs a nested event loop (an alert) must not let later arrivals overtake the
    // remainder of an earlier one.
    bool m_delivering = false;
};
