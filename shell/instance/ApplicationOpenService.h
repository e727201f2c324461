#pragma once

#include <QDBusContext>
#include <QObject>
#include <QStringList>

class ApplicationOpenQueue;

// The D-Bus object through which a later start hands its arguments to the running application.
class ApplicationOpenService : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.velmora.Quillbin.Application")

public:
    explicit ApplicationOpenService(ApplicationOpenQueue& queue, QObject* parent = nullptr);

public slots:
    // Another user's process may reach the bus (root can); it must not make this user's application
    // open files or install actions.
    void Open(const QStringList& arguments);

private:
    ApplicationOpenQueue& m_queue;
};
