#pragma once

#include <QProcess>
#include <QString>

// A dbus-daemon of its own for one test, so that no other test program running at the same time
// (and no real application) owns the names these tests use.
class PrivateSessionBus
{
public:
    PrivateSessionBus();
    ~PrivateSessionBus();

    // Empty when the daemon did not start.
    QString address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};
