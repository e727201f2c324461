#pragma once

#include "platform/core/SharedInstance.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <vector>

// The in-process notification hub: posts by name ("QBTaskFinished", ...) with a user-info map.
// Observers are QObjects; an observer that is destroyed is forgotten.
class NotificationCenter : public SharedInstance<NotificationCenter>
{
public:
    using Handler = std::function<void(const QString& name, const QVariantMap& userInfo)>;

    static NotificationCenter& defaultCenter() { return shared(); }

    void addObserver(QObject* observer, const QString& name, Handler handler);
    void removeObserver(QObject* observer);
    void removeObserver(QObject* observer, const QString& name);
    // Delivers synchronously, in the order the observers were added; main thread only.
    void post(const QString& name, const QVariantMap& userInfo = {});

private:
    bool isRegistered(const QString& name, quint64 serial) const;

    struct Observer
    {
        QPointer<QObject> object;
        Handler handler;
        quint64 serial;
    };
    QHash<QString, std::vector<Observer>> m_observers;
    quint64 m_nextSerial = 0;
};
