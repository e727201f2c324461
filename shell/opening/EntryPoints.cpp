/*
 * Connects the outside ways in to their handlers and takes them down again. The constructor hooks
 * beforeEachCall to both bus objects and sets the URL hook, so URLs are handled even if serve()
 * finds no bus. serve() then registers the bus objects and notes each path that succeeded, which
 * the destructor uses to unregister just those.
 */
#include "EntryPoints.h"

#include "bus/BusNames.h"
#include "platform/core/Logging.h"
#include "shell/ShellHooks.h"

EntryPoints::EntryPoints(ServiceHandler& serviceHandler, const std::function<void()>& beforeEachCall)
    : m_urlEventHandler(serviceHandler)
    , m_services(serviceHandler)
{
    QObject::connect(&m_services, &UserBusObject::callAccepted, beforeEachCall);
    QObject::connect(&m_intents, &UserBusObject::callAccepted, beforeEachCall);
    ShellHooks::shared().opening.openURL.set([this](const QString& url) { m_urlEventHandler.handleURLEvent(url); });
}

EntryPoints::~EntryPoints()
{
    // The hook captures this, so it must be cleared before the members it uses are destroyed.
    ShellHooks::shared().opening.openURL.set(nullptr);
    // A path is listed only after m_connection was set, so the loop never dereferences an empty
    // optional.
    for (const QString& path : std::as_const(m_registeredPaths))
        m_connection->unregisterObject(path);
}

void EntryPoints::serve(const QDBusConnection& connection)
{
    // Without a session bus the application runs alone, and has said so already.
    if (!connection.isConnected())
        return;
    m_connection = connection;
    const auto serveObject = [this](const char* path, QObject* object) {
        const QString objectPath = QLatin1String(path);
        // One object failing to register is logged and does not keep the other from being served.
        if (m_connection->registerObject(objectPath, object, QDBusConnection::ExportAllSlots))
            m_registeredPaths.append(objectPath);
        else
            qCWarning(lcShell).noquote() << QStringLiteral("Cannot register %1 on the session bus: %2")
                                                .arg(objectPath, m_connection->lastError().message());
    };
    serveObject(ServicesNames::objectPath, &m_services);
    serveObject(IntentsNames::objectPath, &m_intents);
}
