#pragma once

#include "support/LocalHttpServer.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <optional>

// An action server on this computer: scripts/make-action-server builds its files from the bundles
// a test makes, and a local HTTP server serves them (404 for anything else). A test may answer some
// requests itself, to make one fail or stall. The address is written to the "ActionServerAddress"
// setting of the current home.
class LocalActionServer
{
public:
    using Override = std::function<std::optional<LocalHttpServer::Answer>(const QString& path)>;

    LocalActionServer();

    // A bundle folder "<name>.qbbundle" holding a Ruby action with that name and the extra header lines.
    void addBundle(const QString& name, const QStringList& extraLines = {});
    // Runs the tool; false, with its output in error, when it failed.
    bool build(QString* error);
    // Sets "ActionServerAddress" to this server.
    bool makeCurrent() const;

    void setOverride(Override override) { m_override = std::move(override); }
    QString address() const { return m_http.address(); }
    QString outputFolder() const { return m_output.path(); }
    // The request targets, query included, in order.
    QStringList targets() const;
    qint64 bodyBytesSent() const { return m_http.bodyBytesSent(); }

private:
    LocalHttpServer::Answer answer(const LocalHttpServer::Request& request);

    QTemporaryDir m_bundles;
    QTemporaryDir m_output;
    Override m_override;
    LocalHttpServer m_http;
};
