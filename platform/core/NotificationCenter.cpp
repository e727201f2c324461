/*
 * Keeps a list of registrations per name and calls them in turn on post(). Each registration gets
 * its own serial, by which post() tells whether an entry in its copied list still stands. Entries
 * of destroyed observers stay until an add or remove goes through their list, so delivery checks
 * the object pointer as well.
 */
#include "NotificationCenter.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>

void NotificationCenter::addObserver(QObject* observer, const QString& name, Handler handler)
{
    std::vector<Observer>& observers = m_observers[name];
    std::erase_if(observers, [](const Observer& entry) { return entry.object.isNull(); });
    // Nothing is merged: adding one observer twice for a name makes two entries, and a post calls
    // both.
    observers.push_back({observer, std::move(handler), m_nextSerial++});
}

void NotificationCenter::removeObserver(QObject* observer)
{
    for (auto it = m_observers.begin(); it != m_observers.end();) {
        std::erase_if(*it, [observer](const Observer& entry) {
            return entry.object.isNull() || entry.object.data() == observer;
        });
        it = it->empty() ? m_observers.erase(it) : std::next(it);
    }
}

void NotificationCenter::removeObserver(QObject* observer, const QString& name)
{
    const auto found = m_observers.find(name);
    if (found == m_observers.end())
        return;
    std::erase_if(
        *found, [observer](const Observer& entry) { return entry.object.isNull() || entry.object.data() == observer; });
    if (found->empty())
        m_observers.erase(found);
}

// Matches the serial, not the object: an observer removed and added again during a post is not
// called through its old entry.
bool NotificationCenter::isRegistered(const QString& name, quint64 serial) const
{
    const auto found = m_observers.constFind(name);
    if (found == m_observers.cend())
        return false;
    return std::any_of(found->cbegin(), found->cend(),
                       [serial](const Observer& entry) { return entry.serial == serial; });
}

void NotificationCenter::post(const QString& name, const QVariantMap& userInfo)
{
    Q_ASSERT(!QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread());
    const auto found = m_observers.constFind(name);
    if (found == m_observers.cend())
        return;
    // Handlers may add or remove observers, or destroy objects, while the notification is delivered:
    // each one is called only if it is still registered and its object still lives at its turn.
    const std::vector<Observer> snapshot = *found;
    // Handlers run from the copy, so one that removes itself does not destroy the function being
    // executed; one added now waits for the next post.
    for (const Observer& entry : snapshot) {
        if (entry.object.isNull() || !isRegistered(name, entry.serial))
            continue;
        entry.handler(name, userInfo);
    }
}
