/*
 * Receives Submit calls on the bus, checks that they come from this user and carry one dictionary,
 * acknowledges them and passes them on as a CmdLineRequest with its values. handleMessage() takes
 * the steps in a fixed order: interface and member, user, signature, reply, count, handler. The
 * empty reply only says that the call was heard; results travel later as signals sent through the
 * request.
 */
#include "CmdLineBridgeObject.h"

#include "bus/BusNames.h"
#include "platform/core/Logging.h"
#include "platform/os/DBusCaller.h"
#include "shell/cmdline/CallerDepartures.h"
#include "shell/cmdline/CmdLineRequest.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace {

const QString kRequestSignature = QStringLiteral("a{sv}");

} // namespace

CmdLineBridgeObject::CmdLineBridgeObject(RequestHandler handler, CallerDepartures& departures, QObject* parent)
    : QDBusVirtualObject(parent)
    , m_handler(std::move(handler))
    , m_departures(departures)
{
}

// A virtual object has no meta-object for Qt to describe, so the XML is written by hand and has to
// match what handleMessage() accepts and CmdLineRequest sends.
QString CmdLineBridgeObject::introspect(const QString& /*path*/) const
{
    return QStringLiteral("<interface name=\"%1\">"
                          "<method name=\"%2\"><arg name=\"request\" type=\"a{sv}\" direction=\"in\"/></method>"
                          "<signal name=\"%3\"><arg name=\"requestId\" type=\"s\"/><arg name=\"response\" "
                          "type=\"s\"/></signal>"
                          "<signal name=\"%4\"><arg name=\"requestId\" type=\"s\"/><arg name=\"success\" "
                          "type=\"b\"/></signal>"
                          "<signal name=\"%5\"><arg name=\"requestId\" type=\"s\"/><arg name=\"notice\" "
                          "type=\"s\"/></signal>"
                          "</interface>")
        .arg(QLatin1String(CmdLineBridgeNames::interface), QLatin1String(CmdLineBridgeNames::submitMethod),
             QLatin1String(CmdLineBridgeNames::responseSignal), QLatin1String(CmdLineBridgeNames::finishSignal),
             QLatin1String(CmdLineBridgeNames::noticeSignal));
}

bool CmdLineBridgeObject::handleMessage(const QDBusMessage& message, const QDBusConnection& connection)
{
    // D-Bus lets a method call leave its interface out, so an empty one is taken as ours.
    const bool ourInterface
        = message.interface().isEmpty() || message.interface() == QLatin1String(CmdLineBridgeNames::interface);
    // False leaves the message to Qt, which answers such a call with an error; true further down
    // means that it was dealt with here, even when it was refused.
    if (message.type() != QDBusMessage::MethodCallMessage || !ourInterface
        || message.member() != QLatin1String(CmdLineBridgeNames::submitMethod))
        return false;

    QString unknownUser;
    if (!DBusCaller::isFromThisUser(message, connection, &unknownUser)) {
        // A tool that has quit since it called waits for no answer, and one that sent many calls
        // first would fill the log with a line for each.
        if (!connection.interface()->isServiceRegistered(message.service()))
            return true;
        if (!unknownUser.isEmpty())
            qCWarning(lcShell).noquote() << QStringLiteral("Refusing a command-line request: the caller's user is "
                                                           "unknown (%1)")
                                                .arg(unknownUser);
        connection.send(message.createErrorReply(QDBusError::AccessDenied,
                                                 QStringLiteral("Requests from another user are refused")));
        return true;
    }
    // This check guarantees the one argument that constFirst() and the cast below rely on.
    if (message.signature() != kRequestSignature) {
        connection.send(message.createErrorReply(
            QDBusError::InvalidArgs,
            QStringLiteral("Submit takes one dictionary of type a{sv}, not \"%1\"").arg(message.signature())));
        return true;
    }

    // The reply leaves before the request is read, so the tool knows at once that it was heard.
    connection.send(message.createReply());
    const QVariantMap values = qdbus_cast<QVariantMap>(message.arguments().constFirst());
    // A missing id, or one that is not a string, becomes empty; the request is still handled and
    // its signals carry the empty id.
    const QVariant requestId = values.value(QLatin1String(CmdLineBridgeNames::requestIdKey));
    auto request = std::make_shared<CmdLineRequest>(
        connection, message.service(), requestId.typeId() == QMetaType::QString ? requestId.toString() : QString());
    // Counted before the handler sees it, because the handler may pass the request to another
    // thread at once, where takeRequest() expects to find the count.
    m_departures.requestArrived(message.service());
    m_handler(request, values);
    return true;
}
