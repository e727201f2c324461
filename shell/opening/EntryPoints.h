#pragma once

#include "shell/intents/IntentsBusObject.h"
#include "shell/opening/URLEventHandler.h"
#include "shell/services/ServicesBusObject.h"

#include <QDBusConnection>
#include <QStringList>

#include <optional>

class ServiceHandler;

// Where other programs reach the running application besides the command line: the "quillbin:" URLs
// handed to it, and the Services and automation requests on the session bus. Made with the
// application delegate; it serves from the end of launch until it is destroyed.
class EntryPoints
{
public:
    explicit EntryPoints(ServiceHandler& serviceHandler);
    ~EntryPoints();
    EntryPoints(const EntryPoints&) = delete;
    EntryPoints& operator=(const EntryPoints&) = delete;

    // Serves the Services and automation objects on that connection, under the name it owns. Called
    // once the grid database is loaded, since every request reads it.
    void serve(const QDBusConnection& connection);

private:
    URLEventHandler m_urlEventHandler;
    ServicesBusObject m_services;
    IntentsBusObject m_intents;
    std::optional<QDBusConnection> m_connection;
    QStringList m_registeredPaths;
};
