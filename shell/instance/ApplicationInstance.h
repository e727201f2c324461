#pragma once

#include "shell/instance/ApplicationOpenQueue.h"
#include "shell/instance/ApplicationOpenService.h"
#include "shell/instance/PendingStarts.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QString>
#include <QStringList>

// Keeps the application to one running instance per user session: the first start owns the
// session-bus name, and a later start hands its arguments to it and ends. An instance stops taking
// arguments when it begins to quit but keeps the name until it has ended, so a start meanwhile waits
// for the name and then runs in its place. A start the running instance leaves unanswered (it is stopped)
// keeps its arguments in PendingStarts for when that instance runs again.
class ApplicationInstance
{
public:
    enum class Role {
        Primary, // owns the name and takes the arguments of later starts
        Standalone, // no session bus to coordinate on: runs alone, without forwarding
        Forwarded, // the running instance took this start's arguments; this process ends
        ForwardFailed, // the running instance refused or did not answer; this process ends
    };

    explicit ApplicationInstance(const QDBusConnection& connection);
    ~ApplicationInstance();
    ApplicationInstance(const ApplicationInstance&) = delete;
    ApplicationInstance& operator=(const ApplicationInstance&) = delete;

    // The arguments are the process's own without the program name; when this process goes on
    // running, they wait in its queue like those of later starts.
    Role claim(const QStringList& arguments, const QString& currentDirectory);
    // Called at the end of launch: from now on the running instance opens what it is handed.
    static void launchFinished();

private:
    enum class NameRequest { Owned, Taken, Failed };

    NameRequest requestName();
    // The unique name of the name's owner; empty when nobody owns it.
    QString nameOwner() const;
    // Returns once the name has left that owner.
    void waitWhileOwnedBy(const QString& owner);
    QDBusError forward(const QString& owner, const QStringList& arguments);
    void keepForLater(const QStringList& arguments, const QDBusError& error);
    Role run(Role role, const QStringList& arguments);
    void stopTakingArguments();

    static ApplicationInstance* s_running;

    QDBusConnection m_connection;
    ApplicationOpenQueue m_queue;
    ApplicationOpenService m_service;
    PendingStarts m_pendingStarts;
    bool m_registered = false;
    bool m_takesKeptStarts = false;
};
