/*
 * Collects the observed notifications in one list, which the lookups then search. A name not
 * passed to the constructor is never observed, so it counts as 0.
 */
#include "NotificationRecorder.h"

#include "platform/core/NotificationCenter.h"

NotificationRecorder::NotificationRecorder(const QStringList& names)
{
    for (const QString& name : names) {
        NotificationCenter::defaultCenter().addObserver(this, name,
                                                        [this](const QString& posted, const QVariantMap& info) {
                                                            m_posted.push_back({posted, info});
                                                        });
    }
}

// The callbacks capture this, so they must be unregistered before the object goes; they were added
// with this as their observer.
NotificationRecorder::~NotificationRecorder()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

QStringList NotificationRecorder::names() const
{
    QStringList list;
    for (const Posted& posted : m_posted)
        list.append(posted.name);
    return list;
}

int NotificationRecorder::count(const QString& name) const
{
    return int(names().count(name));
}

QVariantMap NotificationRecorder::last(const QString& name) const
{
    // Searched from the back, so the newest match is met first.
    for (auto it = m_posted.rbegin(); it != m_posted.rend(); ++it) {
        if (it->name == name)
            return it->userInfo;
    }
    return {};
}
