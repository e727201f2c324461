/*
 * Builds the command lines for the shortcuts tool and starts it, through QProcess to read its list
 * of names or through Workspace to show a shortcut. A listing can end normally, by time-out or by
 * a failed start, and each way leads to one call of done. The process object has no parent and is
 * deleted by the handler of its end; the timer is its child and goes with it.
 */
#include "ShortcutsTool.h"

#include "platform/core/Logging.h"
#include "platform/os/UserDefaults.h"
#include "platform/os/Workspace.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringDecoder>
#include <QTimer>

namespace ShortcutsTool {

namespace {

// The tool is ours and answers at once; the cap only keeps a broken one from holding a run forever.
constexpr int kListTimeoutMilliseconds = 30000;

QStringList namesInListOutput(const QByteArray& output)
{
    // Stateless makes a sequence cut off at the end count as an error. The conversion happens when
    // the result becomes a QString, so hasError() has to be asked after that.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(output);
    if (decoder.hasError() || text.isEmpty())
        return {};
    QStringList names = text.split(QLatin1Char('\n'));
    // "A\nB\n" splits into "A", "B" and an empty piece. Only that last piece goes, so blank lines
    // further up stay as empty names.
    if (names.last().isEmpty())
        names.removeLast();
    return names;
}

} // namespace

QString toolPath()
{
    const QString configured = UserDefaults::standardUserDefaults().stringForKey(kToolPathKey);
    if (!configured.isEmpty())
        return configured;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/quillbin-shortcuts");
}

void listInstalledShortcutNames(std::function<void(const QStringList& names)> done)
{
    auto* process = new QProcess;
    process->setProgram(toolPath());
    process->setArguments({QStringLiteral("list")});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    auto* timeout = new QTimer(process);
    timeout->setSingleShot(true);
    const auto fail = [process, done](const QString& reason) {
        qCWarning(lcBuiltinActions).noquote()
            << QStringLiteral("Error listing shortcuts with %1\n%2").arg(process->program(), reason);
        done({});
    };
    // Killing the tool makes finished() follow, and that handler reports the time-out.
    QObject::connect(timeout, &QTimer::timeout, process, [process] { process->kill(); });
    QObject::connect(process, &QProcess::finished, process, [process, timeout, done, fail] {
        process->deleteLater();
        // The timer has fired only when it ended the tool.
        if (!timeout->isActive())
            fail(QStringLiteral("Process operation timed out"));
        else
            done(namesInListOutput(process->readAllStandardOutput()));
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, fail](QProcess::ProcessError error) {
        // Without a start there is no finished(), so this handler has to call done itself.
        if (error != QProcess::FailedToStart)
            return;
        process->deleteLater();
        fail(process->errorString());
    });
    // Started before the tool, because the finished() handler takes an inactive timer for a
    // time-out.
    timeout->start(kListTimeoutMilliseconds);
    process->start();
}

QStringList runArguments(const QString& name, const std::optional<QStringList>& inputPaths)
{
    QStringList arguments {QStringLiteral("run"), name};
    if (inputPaths)
        arguments += QStringList {QStringLiteral("--input-path")} + *inputPaths;
    return arguments;
}

void viewShortcut(const QString& name, std::function<void(const QString& error)> completion)
{
    Workspace::runProgram(toolPath(), {QStringLiteral("view"), name}, std::move(completion));
}

} // namespace ShortcutsTool
