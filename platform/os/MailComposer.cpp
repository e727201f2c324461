/*
 * Turns a list of files or a body text into xdg-email arguments and runs that program once per
 * message. Both public functions end in start, which looks the program up, launches it without
 * blocking and tells the completion whether it exited normally with status 0. The process object
 * belongs to the application and is deleted after its end, so the caller has no handle to keep.
 */
#include "MailComposer.h"

#include "platform/core/Logging.h"
#include "platform/os/Workspace.h"

#include <QCoreApplication>
#include <QProcess>

#include <memory>

namespace MailComposer {

namespace {

void start(const QStringList& arguments, std::function<void(bool launched)> completion)
{
    const QString xdgEmail = Workspace::findExecutable(QStringLiteral("xdg-email"));
    if (xdgEmail.isEmpty()) {
        qCWarning(lcPlatform) << "xdg-email is not installed; no mail can be composed";
        // The completion runs here before start has returned, so a caller must be ready for the
        // answer during its own call.
        completion(false);
        return;
    }
    // xdg-email may wait for the composer it starts, so its end is awaited without blocking.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(xdgEmail);
    process->setArguments(arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    auto pending = std::make_shared<std::function<void(bool)>>(std::move(completion));
    // Both handlers below share one completion through the pointer. It is swapped for null before
    // it is called, so a second finish calls nothing.
    auto finish = [process, pending](bool launched) {
        if (*pending)
            std::exchange(*pending, nullptr)(launched);
        process->deleteLater();
    };
    QObject::connect(process, &QProcess::finished, process, [finish](int exitCode, QProcess::ExitStatus status) {
        if (status != QProcess::NormalExit || exitCode != 0)
            qCWarning(lcPlatform).noquote() << QStringLiteral("xdg-email failed with status %1").arg(exitCode);
        finish(status == QProcess::NormalExit && exitCode == 0);
    });
    // A program that could not start never emits finished, so this is its only report. A crash
    // emits both signals and is left to the handler above, where its status is not NormalExit.
    QObject::connect(process, &QProcess::errorOccurred, process, [finish, process](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        qCWarning(lcPlatform).noquote() << QStringLiteral("Error launching xdg-email:\n%1").arg(process->errorString());
        finish(false);
    });
    process->start();
}

} // namespace

void composeWithAttachments(const QStringList& paths, std::function<void(bool launched)> completion)
{
    QStringList arguments;
    // Each path is an argument of its own, so spaces or quotes in it need no escaping.
    for (const QString& path : paths)
        arguments << QStringLiteral("--attach") << path;
    start(arguments, std::move(completion));
}

void composeWithBody(const QString& body, std::function<void(bool launched)> completion)
{
    start({QStringLiteral("--body"), body}, std::move(completion));
}

} // namespace MailComposer
