#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QStringList>

// The desktop's file manager (org.freedesktop.FileManager1) on a test's bus as it answers ShowItems,
// recording what it was asked to show.
class FakeFileManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    explicit FakeFileManager(QDBusConnection bus);

    bool isRegistered() const { return m_registered; }

    QList<QStringList> shown;

public slots:
    void ShowItems(const QStringList& uris, const QString& startupId);

private:
    bool m_registered = false;
};
