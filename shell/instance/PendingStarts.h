#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QStringList>

class ApplicationOpenQueue;

// What a later start was given when the running instance did not answer it (stopped, not quitting):
// one file per start in the user's private "Pending Starts" folder, holding the argument list the
// running instance's Open call takes. The running instance reads them at its start and whenever the
// folder changes, which the system reports once the instance runs again, and treats each list as an
// Open call: refused when Open would refuse it, else queued and its file deleted.
class PendingStarts : public QObject
{
    Q_OBJECT
public:
    explicit PendingStarts(ApplicationOpenQueue& queue, QObject* parent = nullptr);

    // Written whole or not at all; false with *error set when it cannot be kept.
    static bool keep(const QStringList& arguments, QString* error);

    // Takes what is there and watches the folder from now on.
    void watch();

private:
    void takeAll();
    void take(const QString& path);

    ApplicationOpenQueue& m_queue;
    QFileSystemWatcher m_watcher;
    QString m_folder;
};
