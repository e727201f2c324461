#include "Workspace.h"

#include "platform/core/Logging.h"
#include "platform/os/OutlivingErrorPipe.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QThreadPool>
#include <QWaitCondition>

#include <sys/stat.h>
#include <unistd.h>

namespace Workspace {

namespace {

// On a busy machine xdg-mime is slow, not wrong: it gets far longer than a loaded machine takes (seconds)
// before it counts as hung, so that a hung one cannot hold the application for ever. A question only
// looks this often whether the application is ending, which no longer waits for the answer.
constexpr int kClosingCheckMilliseconds = 100;
constexpr qint64 kHungAnswerMilliseconds = 120000;
// How long an answer may take before the log says what is being waited for.
constexpr qint64 kSlowAnswerMilliseconds = 5000;

struct CachedHandler
{
    QString signature;
    std::optional<DesktopEntry> handler;
};

// The answers by MIME type and environment, shared by the waiting and the background questions; the questions in
// flight, so that one background question per type is enough.
struct HandlerCache
{
    QMutex mutex;
    QHash<QString, CachedHandler> answers;
    QSet<QString> asking;
    // Woken whenever a question asked in the background is answered.
    QWaitCondition answered;
    std::function<void()> changedHandler;
};

HandlerCache& handlerCache()
{
    static HandlerCache cache;
    return cache;
}

QString mimeTypeForScheme(const QString& scheme)
{
    return QStringLiteral("x-scheme-handler/") + scheme;
}

QStringList environmentFolders(const char* variable, const QString& fallback)
{
    QString value = qEnvironmentVariable(variable);
    if (value.isEmpty())
        value = fallback;
    return value.split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

// Times to the nanosecond, so that two changes within one millisecond still differ.
void appendStamp(QString& signature, const QString& path)
{
    signature += path;
    struct stat status
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &status) == 0)
        signature += QStringLiteral("|%1.%2|%3|%4")
                         .arg(status.st_mtim.tv_sec)
                         .arg(status.st_mtim.tv_nsec)
                         .arg(status.st_size)
                         .arg(status.st_ino);
    signature += QLatin1Char('\n');
}

// The environment that decides which files xdg-mime reads and which xdg-mime runs: answers are kept
// apart by it, so another desktop never borrows this one's last answer.
QString environmentSignature()
{
    QString signature;
    for (const char* variable : {"PATH", "XDG_CURRENT_DESKTOP", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME",
                                 "XDG_DATA_DIRS", "HOME"})
        signature += qEnvironmentVariable(variable) + QLatin1Char('\n');
    return signature;
}

// What xdg-mime reads to answer: the mimeapps.list files of the configuration and data folders, and
// the applications folders themselves (a new desktop file changes its folder's time).
QString handlerSignature()
{
    QString signature;

    const QStringList desktops
        = qEnvironmentVariable("XDG_CURRENT_DESKTOP").toLower().split(QLatin1Char(':'), Qt::SkipEmptyParts);
    auto listFiles = [&desktops](const QString& folder) {
        QStringList files;
        for (const QString& desktop : desktops)
            files.append(folder + QLatin1Char('/') + desktop + QStringLiteral("-mimeapps.list"));
        files.append(folder + QStringLiteral("/mimeapps.list"));
        return files;
    };

    QStringList configFolders {QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)};
    configFolders += environmentFolders("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
    for (const QString& folder : std::as_const(configFolders))
        for (const QString& file : listFiles(folder))
            appendStamp(signature, file);

    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        appendStamp(signature, folder);
        for (const QString& file : listFiles(folder))
            appendStamp(signature, file);
        appendStamp(signature, folder + QStringLiteral("/defaults.list"));
        appendStamp(signature, folder + QStringLiteral("/mimeinfo.cache"));
    }
    return signature;
}

std::optional<DesktopEntry> queryDefaultApplication(const QString& mimeType)
{
    const QString xdgMime = findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty()) {
        qCWarning(lcPlatform) << "xdg-mime is not installed; no default application can be found";
        return std::nullopt;
    }
    QProcess process;
    process.setProgram(xdgMime);
    process.setArguments({QStringLiteral("query"), QStringLiteral("default"), mimeType});
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(-1)) {
        qCWarning(lcPlatform).noquote()
            << QStringLiteral("Error asking xdg-mime for the handler of %1:\n%2").arg(mimeType, process.errorString());
        return std::nullopt;
    }
    QElapsedTimer waited;
    waited.start();
    bool noticed = false;
    while (process.state() != QProcess::NotRunning && !process.waitForFinished(kClosingCheckMilliseconds)) {
        const bool hung = waited.elapsed() >= kHungAnswerMilliseconds;
        if (hung) {
            qCWarning(lcPlatform).noquote()
                << QStringLiteral("Error asking xdg-mime for the handler of %1:\nno answer in %2 seconds")
                       .arg(mimeType)
                       .arg(kHungAnswerMilliseconds / 1000);
        }
        if (hung || QCoreApplication::closingDown()) {
            process.kill();
            process.waitForFinished(-1);
            return std::nullopt;
        }
        if (!noticed && waited.elapsed() >= kSlowAnswerMilliseconds) {
            noticed = true;
            qCInfo(lcPlatform).noquote()
                << QStringLiteral("Still waiting for xdg-mime to name the handler of %1").arg(mimeType);
        }
    }
    const QString desktopFileId
        = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n')).first().trimmed();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || desktopFileId.isEmpty())
        return std::nullopt;
    return DesktopEntry::findById(desktopFileId);
}

// What a program that has ended says of how it went: an empty text, or what went wrong. The last
// line of its words says that; any before it are the steps that led there.
QString outcomeOf(const QProcess& process, int exitCode, QProcess::ExitStatus status, const QByteArray& words)
{
    if (status == QProcess::NormalExit && exitCode == 0)
        return QString();
    const QString error = QString::fromUtf8(words).trimmed().split(QLatin1Char('\n')).constLast();
    if (!error.isEmpty())
        return error;
    return QStringLiteral("%1 %2 ended with status %3")
        .arg(QFileInfo(process.program()).fileName(), process.arguments().value(0))
        .arg(exitCode);
}

// Tells the completion, when there is one, what a process that could not start says of it.
void reportFailedStart(QProcess* process, const std::function<void(const QString& error)>& completion)
{
    QObject::connect(process, &QProcess::errorOccurred, process, [process, completion](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        process->deleteLater();
        if (completion)
            completion(process->errorString());
    });
}

QProcess* quietProcess(const QString& executable, const QStringList& arguments)
{
    auto* process = new QProcess;
    process->setProgram(executable);
    process->setArguments(arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    return process;
}

// Runs a program that reports by its end whether it did what it was asked, and tells the completion,
// when there is one, on the main thread: an empty text, or what went wrong.
void runAndReport(const QString& executable,
                  const QStringList& arguments,
                  std::function<void(const QString& error)> completion)
{
    QProcess* process = quietProcess(executable, arguments);
    QObject::connect(process, &QProcess::finished, process,
                     [process, completion](int exitCode, QProcess::ExitStatus status) {
                         process->deleteLater();
                         if (completion)
                             completion(outcomeOf(*process, exitCode, status, process->readAllStandardError()));
                     });
    reportFailedStart(process, completion);
    process->start();
}

// Runs gio to start an application that outlives it, and reports as runAndReport() does once gio has
// ended. The application inherits gio's standard error, whose reader stays until the application ends.
void handOffAndReport(const QString& gio,
                      const QStringList& arguments,
                      std::function<void(const QString& error)> completion)
{
    QString pipeError;
    OutlivingErrorPipe* words = OutlivingErrorPipe::create(&pipeError);
    if (!words) {
        if (completion)
            completion(QStringLiteral("gio could not be started: %1").arg(pipeError));
        return;
    }
    QProcess* process = quietProcess(gio, arguments);
    process->setStandardErrorFile(QProcess::nullDevice());
    process->setChildProcessModifier([writeEnd = words->writeEnd()] { ::dup2(writeEnd, STDERR_FILENO); });
    QObject::connect(process, &QProcess::finished, process,
                     [process, completion, words](int exitCode, QProcess::ExitStatus status) {
                         process->deleteLater();
                         const QByteArray written = words->takeWords();
                         words->drainThenDelete();
                         if (completion)
                             completion(outcomeOf(*process, exitCode, status, written));
                     });
    QObject::connect(process, &QProcess::errorOccurred, words, [words](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            words->drainThenDelete();
    });
    reportFailedStart(process, completion);
    process->start();
    words->closeWriteEnd();
}

} // namespace

std::optional<DesktopEntry> defaultApplicationForUrlScheme(const QString& scheme)
{
    return defaultApplicationForMimeType(mimeTypeForScheme(scheme));
}

std::optional<DesktopEntry> defaultApplicationForMimeType(const QString& mimeType)
{
    HandlerCache& cache = handlerCache();
    const QString key = mimeType + QLatin1Char('\n') + environmentSignature();
    const QString signature = handlerSignature();
    {
        QMutexLocker locker(&cache.mutex);
        // A question already under way in the background is answered sooner than a new one.
        while (cache.asking.contains(key))
            cache.answered.wait(locker.mutex());
        auto found = cache.answers.find(key);
        if (found != cache.answers.end() && found->signature == signature)
            return found->handler;
    }
    std::optional<DesktopEntry> handler = queryDefaultApplication(mimeType);
    const QMutexLocker locker(&cache.mutex);
    cache.answers.insert(key, {signature, handler});
    return handler;
}

std::optional<DesktopEntry> knownDefaultApplicationForMimeType(const QString& mimeType)
{
    const QString key = mimeType + QLatin1Char('\n') + environmentSignature();
    HandlerCache& cache = handlerCache();
    const QString signature = handlerSignature();
    const QMutexLocker locker(&cache.mutex);
    const auto found = cache.answers.constFind(key);
    const bool current = found != cache.answers.cend() && found->signature == signature;
    if (!current && !cache.asking.contains(key)) {
        cache.asking.insert(key);
        QThreadPool::globalInstance()->start([mimeType, key, signature] {
            std::optional<DesktopEntry> handler = queryDefaultApplication(mimeType);
            HandlerCache& cache = handlerCache();
            const QMutexLocker locker(&cache.mutex);
            cache.asking.remove(key);
            // Unknown read as none, so a first answer of none changes nothing.
            const auto previous = cache.answers.constFind(key);
            const std::optional<DesktopEntry> before
                = previous != cache.answers.cend() ? previous->handler : std::nullopt;
            const bool changed
                = before.has_value() != handler.has_value() || (handler && before->path() != handler->path());
            cache.answers.insert(key, {signature, std::move(handler)});
            cache.answered.wakeAll();
            QCoreApplication* application = QCoreApplication::instance();
            if (changed && cache.changedHandler && application)
                QMetaObject::invokeMethod(application, cache.changedHandler, Qt::QueuedConnection);
        });
    }
    return found != cache.answers.cend() ? found->handler : std::nullopt;
}

std::optional<DesktopEntry> knownDefaultApplicationForUrlScheme(const QString& scheme)
{
    return knownDefaultApplicationForMimeType(mimeTypeForScheme(scheme));
}

void prefetchDefaultApplicationForUrlScheme(const QString& scheme)
{
    knownDefaultApplicationForUrlScheme(scheme);
}

void prefetchDefaultApplicationForMimeType(const QString& mimeType)
{
    knownDefaultApplicationForMimeType(mimeType);
}

void setDefaultApplicationsChangedHandler(std::function<void()> handler)
{
    const QMutexLocker locker(&handlerCache().mutex);
    handlerCache().changedHandler = std::move(handler);
}

bool openWithDefaultApplication(const QString& pathOrUrl)
{
    return launchProgram(QStringLiteral("xdg-open"), {pathOrUrl});
}

void openWithDefaultApplication(const QString& pathOrUrl, std::function<void(const QString& error)> completion)
{
    const QString opener = findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        completion(QStringLiteral("xdg-open is not installed"));
        return;
    }
    runAndReport(opener, {pathOrUrl}, std::move(completion));
}

void handOffToDefaultApplication(const QString& pathOrUrl, std::function<void(const QString& error)> completion)
{
    const QString gio = findExecutable(QStringLiteral("gio"));
    if (gio.isEmpty()) {
        if (completion)
            completion(QStringLiteral("%1: gio is not installed").arg(pathOrUrl));
        return;
    }
    handOffAndReport(gio, {QStringLiteral("open"), pathOrUrl}, [pathOrUrl, completion](const QString& error) {
        if (error.isEmpty())
            completion(QString());
        // gio names what it could not open, as it sees it, before its reason; its own name tells the
        // user nothing.
        else if (error.startsWith(QLatin1String("gio: ")))
            completion(error.mid(5));
        else
            completion(pathOrUrl + QStringLiteral(": ") + error);
    });
}

bool launchProgram(const QString& program, const QStringList& arguments)
{
    const QString executable = QFileInfo(program).isAbsolute() ? program : findExecutable(program);
    if (executable.isEmpty()) {
        qCWarning(lcPlatform).noquote() << QStringLiteral("Error launching %1:\nnot found on PATH").arg(program);
        return false;
    }
    QProcess process;
    process.setProgram(executable);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    qint64 pid = 0;
    if (!process.startDetached(&pid)) {
        qCWarning(lcPlatform).noquote()
            << QStringLiteral("Error launching %1:\n%2").arg(program, process.errorString());
        return false;
    }
    return true;
}

void runProgram(const QString& path, const QStringList& arguments, std::function<void(const QString& error)> completion)
{
    if (!QFileInfo(path).isExecutable()) {
        completion(QStringLiteral("%1 is not an executable program").arg(path));
        return;
    }
    runAndReport(path, arguments, std::move(completion));
}

void launchDesktopEntry(const QString& desktopFilePath,
                        const QStringList& paths,
                        std::function<void(const QString& error)> completion)
{
    const QString gio = findExecutable(QStringLiteral("gio"));
    if (gio.isEmpty()) {
        if (completion)
            completion(QStringLiteral("gio is not installed"));
        return;
    }
    // gio returns once the application has been started with the files, so its end is the report.
    handOffAndReport(gio, QStringList {QStringLiteral("launch"), desktopFilePath} + paths, std::move(completion));
}

QString findExecutable(const QString& program)
{
    return QStandardPaths::findExecutable(program);
}

} // namespace Workspace
