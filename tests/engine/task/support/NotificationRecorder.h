#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <vector>

// Records the in-process notifications of the given names, in the order they are posted.
class NotificationRecorder : public QObject
{
public:
    struct Posted
    {
        QString name;
        QVariantMap userInfo;
    };

    explicit NotificationRecorder(const QStringList& names);
    ~NotificationRecorder() override;

    const std::vector<Posted>& posted() const { return m_posted; }
    // Also lets go of what the user infos held (a finished task).
    void clear() { m_posted.clear(); }
    QStringList names() const;
    int count(const QString& name) const;
    // The user info of the last notification of that name; empty when none was posted.
    QVariantMap last(const QString& name) const;

private:
    std::vector<Posted> m_posted;
};
