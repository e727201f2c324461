/*
 * Turns queued argument lists into calls of the opening hooks. Both enqueue and release go through
 * scheduleDelivery, which posts a zero timer once the queue is released; deliverPending then
 * empties the queue from the front, and deliver splits a list into groups of files and single
 * URLs.
 */
#include "ApplicationOpenQueue.h"

#include "platform/core/Logging.h"
#include "shell/ShellHooks.h"
#include "shell/instance/ApplicationArguments.h"

#include <QTimer>

ApplicationOpenQueue::ApplicationOpenQueue(QObject* parent)
    : QObject(parent)
{
}

void ApplicationOpenQueue::enqueue(const QStringList& arguments)
{
    m_pending.push_back(arguments);
    scheduleDelivery();
}

void ApplicationOpenQueue::release()
{
    m_released = true;
    scheduleDelivery();
}

void ApplicationOpenQueue::scheduleDelivery()
{
    // Three lists queued before release share the one timer that release posts.
    if (!m_released || m_deliveryScheduled || m_pending.empty())
        return;
    m_deliveryScheduled = true;
    QTimer::singleShot(0, this, &ApplicationOpenQueue::deliverPending);
}

void ApplicationOpenQueue::deliverPending()
{
    // Cleared before the m_delivering check: a list that arrives in a hook's nested event loop may
    // post a timer, whose call returns here while the outer loop goes on to take the list.
    m_deliveryScheduled = false;
    if (m_delivering)
        return;
    m_delivering = true;
    while (!m_pending.empty()) {
        const QStringList arguments = m_pending.front();
        m_pending.pop_front();
        deliver(arguments);
    }
    m_delivering = false;
}

void ApplicationOpenQueue::deliver(const QStringList& arguments)
{
    const ShellHooks::Opening& opening = ShellHooks::shared().opening;
    if (arguments.isEmpty()) {
        qCInfo(lcShell) << "Reopening";
        opening.reopen();
        return;
    }
    // Files that come together are opened together, as one install; a URL between them keeps its place.
    QStringList files;
    // For a, b, URL, c this opens a and b together, then the URL, then c.
    const auto openFiles = [&] {
        for (const QString& path : std::as_const(files))
            qCInfo(lcShell).noquote() << "Opening file" << path;
        opening.openFiles(files);
        files.clear();
    };
    for (const QString& argument : arguments) {
        if (!ApplicationArguments::isURL(argument)) {
            files.append(argument);
            continue;
        }
        if (!files.isEmpty())
            openFiles();
        qCInfo(lcShell).noquote() << "Opening URL" << argument;
        opening.openURL(argument);
    }
    if (!files.isEmpty())
        openFiles();
}
