#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>

// Records the command-line bridge's Response and Finish signals that reach one connection, from any
// sender, as "response <id> <text>" and "finish <id> <true|false>" lines.
class BridgeListener : public QObject
{
    Q_OBJECT
public:
    explicit BridgeListener(QDBusConnection connection);

    bool isListening() const { return m_listening; }
    const QStringList& replies() const { return m_replies; }
    bool hasFinish() const;

public slots:
    void recordResponse(const QString& requestId, const QString& response);
    void recordFinish(const QString& requestId, bool success);

private:
    bool m_listening = false;
    QStringList m_replies;
};
