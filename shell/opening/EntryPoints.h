#pragma once

#include "shell/intents/IntentsBusObject.h"
#include "shell/opening/URLEventHandler.h"
#include "shell/services/ServicesBusObject.h"

#include <QDBusConnection>
#include <QStringList>

#include <functional>
#include <optional>

class ServiceHandler;

// Where other programs reach the running application besides the command line: the "quillbin:" URLs
// handed to it, and the Services and automation requests on the session bus. Made with the
// application delegate; it serves from its start until it is destroyed.
class EntryPoints
{
public:
    // `beforeEachCall` runs before every call from this user on the bus does anything: it finishes the
    // launch if that has not finished, since every request reads the grid database and may open the grid.
    EntryPoints(ServiceHandler& serviceHandler, const std::function<void()>& beforeEachCall);
    ~EntryPoints();
    EntryPoints(const EntryPoints&) = delete;
    EntryPoints& operator=(const EntryPoints&) = delete;

    // Serves the Services and automation objects on that connection, under the name it owns.
    void serve(const QDBusConnection& connection);

private:
    URLEventHandler m_urlEventHandler;
    ServicesBusObject m_services;
    IntentsBusObject m_intents;
    std::optional<QDBusConnection> m_connection;
    QStringList m_registeredPaths;
};
