#pragma once

#include <QDBusVirtualObject>
#include <QVariantMap>

#include <functional>
#include <memory>

class CallerDepartures;
class CmdLineRequest;

// The command-line bridge's D-Bus object. It takes Submit calls only from processes of this user,
// answers each at once (the answer tells the tool that the application runs) and only then hands the
// request over. A call whose argument is not one a{sv} dictionary is refused with InvalidArgs. The
// handler runs on the thread the object lives on, which need not be the main thread. Each request
// handed over is counted with the departures, which must live on that thread too.
class CmdLineBridgeObject : public QDBusVirtualObject
{
    Q_OBJECT
public:
    using RequestHandler
        = std::function<void(const std::shared_ptr<CmdLineRequest>& request, const QVariantMap& values)>;

    CmdLineBridgeObject(RequestHandler handler, CallerDepartures& departures, QObject* parent = nullptr);

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    RequestHandler m_handler;
    CallerDepartures& m_departures;
};
