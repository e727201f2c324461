#pragma once

#include <QDBusVirtualObject>
#include <QVariantMap>

#include <functional>
#include <memory>

class CmdLineRequest;

// The command-line bridge's D-Bus object. It takes Submit calls only from processes of this user,
// answers each at once (the answer tells the tool that the application runs) and only then hands the
// request over. A call whose argument is not one a{sv} dictionary is refused with InvalidArgs. The
// handler runs on the thread the object lives on, which need not be the main thread.
class CmdLineBridgeObject : public QDBusVirtualObject
{
    Q_OBJECT
public:
    using RequestHandler
        = std::function<void(const std::shared_ptr<CmdLineRequest>& request, const QVariantMap& values)>;

    explicit CmdLineBridgeObject(RequestHandler handler, QObject* parent = nullptr);

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    RequestHandler m_handler;
};
