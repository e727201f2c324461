#include "ShortcutsTool.h"

#include "platform/core/Logging.h"
#include "platform/os/UserDefaults.h"
#include "platform/os/Workspace.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringDecoder>

namespace ShortcutsTool {

namespace {

// The tool is ours and answers at once; the cap only keeps a broken one from holding the grid.
constexpr int kListTimeoutMilliseconds = 30000;

} // namespace

QString toolPath()
{
    const QString configured = UserDefaults::standardUserDefaults().stringForKey(kToolPathKey);
    if (!configured.isEmpty())
        return configured;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/quillbin-shortcuts");
}

QStringList installedShortcutNames()
{
    QProcess process;
    process.setProgram(toolPath());
    process.setArguments({QStringLiteral("list")});
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start();
    if (!process.waitForFinished(kListTimeoutMilliseconds)) {
        qCWarning(lcBuiltinActions).noquote()
            << QStringLiteral("Error listing shortcuts with %1\n%2").arg(process.program(), process.errorString());
        process.kill();
        process.waitForFinished();
        return {};
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString output = decoder.decode(process.readAllStandardOutput());
    if (decoder.hasError() || output.isEmpty())
        return {};
    QStringList names = output.split(QLatin1Char('\n'));
    if (names.last().isEmpty())
        names.removeLast();
    return names;
}

QStringList runArguments(const QString& name, const std::optional<QStringList>& inputPaths)
{
    QStringList arguments {QStringLiteral("run"), name};
    if (inputPaths)
        arguments += QStringList {QStringLiteral("--input-path")} + *inputPaths;
    return arguments;
}

bool viewShortcut(const QString& name)
{
    return Workspace::launchProgram(toolPath(), {QStringLiteral("view"), name});
}

} // namespace ShortcutsTool
