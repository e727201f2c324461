#include "BridgeClient.h"

#include "bus/BusNames.h"
#include "cli/CliLogging.h"
#include "cli/ExitStatus.h"
#include "cli/StandardOutput.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QTimer>
#include <QUuid>

#include <chrono>
#include <utility>

namespace {
constexpr std::chrono::milliseconds answerCheckDelay {2000};
const char noAnswerMessage[] = "Could not communicate with Quillbin, check Quillbin is running";
const char applicationQuitMessage[] = "Quillbin quit before the command finished";
} // namespace

BridgeClient::BridgeClient(QDBusConnection connection, QObject* parent)
    : QObject(parent)
    , m_connection(std::move(connection))
{
    connect(&m_responseHandler, &ResponseHandler::finished, this, &BridgeClient::handleFinish);
}

void BridgeClient::submit(QVariantMap request)
{
    m_requestId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    request.insert(CmdLineBridgeNames::requestIdKey, m_requestId);
    // Every way of not reaching the application ends here, so the tool reports it the same way.
    QTimer::singleShot(answerCheckDelay, Qt::PreciseTimer, this, &BridgeClient::checkAnswer);

    if (!m_connection.isConnected()) {
        qCDebug(lcCli) << "No session bus:" << m_connection.lastError().message();
        return;
    }
    const QDBusReply<QString> owner = m_connection.interface()->serviceOwner(CmdLineBridgeNames::service);
    if (!owner.isValid()) {
        qCDebug(lcCli) << "No owner of" << CmdLineBridgeNames::service << ':' << owner.error().message();
        return;
    }
    if (!subscribe(owner.value())) {
        qCDebug(lcCli) << "Could not subscribe to the replies:" << m_connection.lastError().message();
        return;
    }

    QDBusMessage call = QDBusMessage::createMethodCall(owner.value(), CmdLineBridgeNames::objectPath,
                                                       CmdLineBridgeNames::interface, CmdLineBridgeNames::submitMethod);
    call << request;
    auto* watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &BridgeClient::handleSubmitReply);
}

bool BridgeClient::subscribe(const QString& owner)
{
    // The owner's unique name, not the well-known one: a process that takes the name over later has
    // not seen this request and must not be heard.
    m_ownerWatcher.setConnection(m_connection);
    m_ownerWatcher.setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    m_ownerWatcher.addWatchedService(owner);
    connect(&m_ownerWatcher, &QDBusServiceWatcher::serviceUnregistered, this, &BridgeClient::handleOwnerLost);

    const QStringList ownRequest {m_requestId};
    return m_connection.connect(owner, CmdLineBridgeNames::objectPath, CmdLineBridgeNames::interface,
                                CmdLineBridgeNames::responseSignal, ownRequest, QStringLiteral("ss"),
                                &m_responseHandler, SLOT(handleResponse(QString, QString)))
        && m_connection.connect(owner, CmdLineBridgeNames::objectPath, CmdLineBridgeNames::interface,
                                CmdLineBridgeNames::finishSignal, ownRequest, QStringLiteral("sb"), &m_responseHandler,
                                SLOT(handleFinish(QString, bool)));
}

void BridgeClient::handleSubmitReply(QDBusPendingCallWatcher* watcher)
{
    watcher->deleteLater();
    if (watcher->isError()) {
        qCDebug(lcCli) << "The request was not taken:" << watcher->error().name() << watcher->error().message();
        return;
    }
    m_runningHandler.handleRunning();
}

void BridgeClient::handleFinish(bool success)
{
    finish(success && !m_responseHandler.receivedErrorResponse() ? ExitSuccess : ExitFailure);
}

void BridgeClient::handleOwnerLost()
{
    // Before the acknowledgement the answer check speaks for this case.
    if (m_finished || !m_runningHandler.receivedRunning())
        return;
    StandardOutput::printLine(applicationQuitMessage);
    finish(ExitUnavailable);
}

void BridgeClient::checkAnswer()
{
    if (m_finished || m_runningHandler.receivedRunning())
        return;
    StandardOutput::printLine(noAnswerMessage);
    finish(ExitUnavailable);
}

void BridgeClient::finish(int exitStatus)
{
    if (m_finished)
        return;
    m_finished = true;
    emit finished(exitStatus);
}
