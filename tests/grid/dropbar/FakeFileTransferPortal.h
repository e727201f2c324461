#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

// The document portal's file transfer (org.freedesktop.portal.FileTransfer) on a test's bus: it
// answers RetrieveFiles with the paths the test gave for a key, and with an error for any other key.
class FakeFileTransferPortal : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.FileTransfer")
public:
    explicit FakeFileTransferPortal(const QDBusConnection& bus);
    ~FakeFileTransferPortal() override;

    bool isRegistered() const { return m_registered; }
    void offer(const QString& key, const QStringList& paths) { m_files.insert(key, paths); }
    const QStringList& askedKeys() const { return m_askedKeys; }

public slots:
    QStringList RetrieveFiles(const QString& key, const QVariantMap& options);

private:
    QDBusConnection m_bus;
    bool m_registered = false;
    QMap<QString, QStringList> m_files;
    QStringList m_askedKeys;
};
