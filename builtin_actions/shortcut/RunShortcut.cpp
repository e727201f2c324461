/*
 * Looks up the shortcut's name, checks it against the installed ones, runs it in a child process
 * and reports how it ended. A click and a drop both enter run(), which goes on to runShortcut()
 * only when the listing contains the name. The callbacks of both steps hold a shared pointer to
 * the action, so it must already be owned by one when run() is called. Whether the process ends or
 * fails to start, shortcutEnded() closes the task.
 */
#include "RunShortcut.h"

#include "builtin_actions/shortcut/ShortcutsTool.h"
#include "engine/gridaction/GridAction.h"
#include "platform/os/Sounds.h"
#include "platform/os/UserDefaults.h"

#include <QProcess>
#include <QStringDecoder>

void RunShortcut::handleClick()
{
    run(std::nullopt);
}

void RunShortcut::handleDraggedURLs(const QList<QUrl>& urls)
{
    // URLs without a path are left out. The list is passed on even when it ends up empty, which
    // stays distinct from a click's nullopt: the tool then still gets "--input-path".
    QStringList paths;
    for (const QUrl& url : urls)
        if (const QString path = url.isLocalFile() ? url.toLocalFile() : url.path(); !path.isEmpty())
            paths.append(path);
    run(paths);
}

void RunShortcut::run(const std::optional<QStringList>& inputPaths)
{
    const QString name = gridAction() ? gridAction()->extraVariables().value(kShortcutNameKey).toString() : QString();
    // The listing keeps the action until it has been checked.
    ShortcutsTool::listInstalledShortcutNames(
        [this, self = shared_from_this(), name, inputPaths](const QStringList& installed) {
            if (!installed.contains(name)) {
                failAction(name + QStringLiteral(" could not be found.\nThe shortcut may have been deleted."));
                return;
            }
            beginProgress(QStringLiteral("Running ") + name + QStringLiteral("..."));
            setIndeterminate(true);
            runShortcut(name, inputPaths);
        });
}

void RunShortcut::runShortcut(const QString& name, const std::optional<QStringList>& inputPaths)
{
    auto* process = new QProcess;
    process->setProgram(ShortcutsTool::toolPath());
    process->setArguments(ShortcutsTool::runArguments(name, inputPaths));
    process->setStandardInputFile(QProcess::nullDevice());
    // Standard output passes through to the application's own, while standard error stays readable
    // for the failure text.
    process->setProcessChannelMode(QProcess::ForwardedOutputChannel);
    // The process keeps the action until its end has been handled.
    const BuiltInActionPtr self = shared_from_this();
    QObject::connect(
        process, &QProcess::finished, process, [this, self, process, name](int exitCode, QProcess::ExitStatus status) {
            process->deleteLater();
            shortcutEnded(name, status == QProcess::NormalExit && exitCode == 0, process->readAllStandardError());
        });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [this, self, process, name](QProcess::ProcessError error) {
                         // Only a failed start is handled here, because finished() doesn't follow
                         // it. A crash raises both signals and is left to the handler above, so
                         // the end is reported once.
                         if (error != QProcess::FailedToStart)
                             return;
                         process->deleteLater();
                         shortcutEnded(name, false, process->errorString().toUtf8());
                     });
    process->start();
}

void RunShortcut::shortcutEnded(const QString& name, bool succeeded, const QByteArray& errorOutput)
{
    if (succeeded) {
        completeTask(true);
        builtInActionTaskBridge().sendFinishNotification(name + QStringLiteral(" Successful"), true);
        if (UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("PlaySounds")))
            Sounds::shared().playSound(QStringLiteral("TaskFinished"));
    } else {
        completeTask(false);
        // Empty or undecodable error output gives no text, and the failure then ends without a
        // notification.
        if (const std::optional<QString> text = failureText(errorOutput))
            builtInActionTaskBridge().sendFinishNotification(*text, false);
    }
    finishAction();
}

std::optional<QString> RunShortcut::failureText(const QByteArray& errorOutput)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(errorOutput);
    if (decoder.hasError() || text.isEmpty())
        return std::nullopt;
    // The prefix is looked for before line breaks are cut: "Error: Not found\n" becomes "Not
    // found", but "\nError: Not found" keeps its "Error: ". Output of line breaks alone gives an
    // empty text, not nullopt.
    if (text.startsWith(QLatin1String("Error: ")))
        text.remove(0, 7);
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    while (text.startsWith(QLatin1Char('\n')) || text.startsWith(QLatin1Char('\r')))
        text.remove(0, 1);
    return text;
}
