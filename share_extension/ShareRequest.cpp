/*
 * Turns command-line items into absolute paths on a worker thread, writes them to the hand-off
 * list and then passes a URL to the opener. The worker only collects; its result is queued back to
 * the request's own thread, where completeRequest() and timedOut() compete to end the share.
 * Whichever runs first sets m_hasFinished and the other returns at once, so the flag needs no
 * lock. An item that fails is reported on stderr and left out, and the rest are still shared.
 */
#include "ShareRequest.h"

#include "platform/core/DeviceReading.h"
#include "share_extension/SharedPathList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <cstdio>

namespace {

// Far larger than any picture worth sharing; more is not read, so a stream without end cannot fill
// the memory.
constexpr qint64 kMaximumImageBytes = qint64(256) * 1024 * 1024;
// Leaves room for ".png" within the 255 bytes a file name may have.
constexpr qsizetype kMaximumImageNameBytes = 200;

void printError(const QString& message)
{
    std::fprintf(stderr, "QuillbinShare: %s\n", qUtf8Printable(message));
}

} // namespace

ShareRequest::ShareRequest(QList<Item> items, QString supportDirectory, Opener opener, QObject* parent)
    : QObject(parent)
    , m_items(std::move(items))
    , m_supportDirectory(std::move(supportDirectory))
    , m_opener(std::move(opener))
{
}

void ShareRequest::start()
{
    // The request lives until the process ends: a worker still blocked on an image that never came
    // may call back at any time before that.
    QThread* worker = QThread::create([this] {
        const QStringList paths = collectPaths();
        // Queued, so that completeRequest() runs in the request's event loop rather than on the
        // worker; without a running loop neither it nor the timeout would come.
        QMetaObject::invokeMethod(
            this, [this, paths] { completeRequest(paths); }, Qt::QueuedConnection);
    });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
    QTimer::singleShot(kTimeout, this, &ShareRequest::timedOut);
}

// "../a" becomes ".._a" and then "_a.png"; ".." loses both stops and becomes "image.png".
QString ShareRequest::imageFileName(const QString& suggestedName)
{
    QString name;
    for (const QChar character : suggestedName) {
        // Tabs and line breaks pass canHold() but are control characters, so the category test
        // catches them; canHold() adds the code points XML refuses.
        const bool unsafe = character == QLatin1Char('/') || character.category() == QChar::Other_Control
            || character.category() == QChar::Other_Format || !SharedPathList::canHold(QString(character));
        name += unsafe ? QLatin1Char('_') : character;
    }
    // A leading full stop would hide the file, or make "." and "..".
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    // Measured in UTF-8 bytes, not characters: 150 letters "é" take 300 bytes and are cut to 100,
    // which take 200.
    while (name.toUtf8().size() > kMaximumImageNameBytes)
        name.chop(1);
    if (name.isEmpty())
        name = QStringLiteral("image");
    return name + QStringLiteral(".png");
}

QStringList ShareRequest::collectPaths()
{
    QStringList paths;
    for (const Item& item : std::as_const(m_items)) {
        const std::optional<QString> path
            = item.argument == kStandardInputArgument ? saveImage(item.imageName) : pathOfFile(item.argument);
        if (path)
            paths.append(*path);
    }
    return paths;
}

std::optional<QString> ShareRequest::pathOfFile(const QString& argument) const
{
    QString path = argument;
    if (argument.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        const QUrl url(argument);
        if (!url.isValid() || !url.isLocalFile()) {
            printError(QStringLiteral("Not a local file: %1").arg(argument));
            return std::nullopt;
        }
        path = url.toLocalFile();
    }
    // Relative paths count from the working directory: in /home/u, "../b/./c" becomes /home/b/c.
    // The list needs absolute paths, since its reader may run in another directory.
    path = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    // This follows symbolic links, so a link whose target is gone counts as missing.
    if (!QFileInfo::exists(path)) {
        printError(QStringLiteral("No such file: %1").arg(argument));
        return std::nullopt;
    }
    if (!SharedPathList::canHold(path)) {
        printError(QStringLiteral("A name with control characters cannot be handed over: %1").arg(argument));
        return std::nullopt;
    }
    return path;
}

std::optional<QString> ShareRequest::saveImage(const QString& suggestedName) const
{
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly)) {
        printError(QStringLiteral("Error saving image: %1").arg(input.errorString()));
        return std::nullopt;
    }
    QString error;
    const std::optional<QByteArray> bytes = DeviceReading::readAtMost(input, kMaximumImageBytes, &error);
    if (!bytes) {
        printError(QStringLiteral("Error saving image: %1").arg(error));
        return std::nullopt;
    }
    // Refused whole rather than cut: 268435456 bytes pass this check, one more does not.
    if (bytes->size() > kMaximumImageBytes) {
        printError(QStringLiteral("Error saving image: larger than %1 bytes").arg(kMaximumImageBytes));
        return std::nullopt;
    }
    const QImage image = QImage::fromData(*bytes);
    if (image.isNull()) {
        printError(QStringLiteral("Error saving image: the standard input holds no image"));
        return std::nullopt;
    }
    const QString folder = m_supportDirectory + QStringLiteral("/Images");
    const QString path = folder + QLatin1Char('/') + imageFileName(suggestedName);
    // The picture is encoded anew as PNG whatever format came in, and a file already saved under
    // that name is overwritten.
    if (!QDir().mkpath(folder) || !image.save(path, "PNG")) {
        printError(QStringLiteral("Error saving image: cannot write %1").arg(path));
        return std::nullopt;
    }
    return path;
}

void ShareRequest::completeRequest(const QStringList& paths)
{
    if (m_hasFinished)
        return;
    // Set before the delay below, so a timeout that falls within those 200 ms cannot end a share
    // whose list is already written.
    m_hasFinished = true;
    if (paths.isEmpty()) {
        printError(QStringLiteral("Nothing to share"));
        emit finished(1);
        return;
    }
    QString error;
    if (!QDir().mkpath(m_supportDirectory)
        || !SharedPathList::write(m_supportDirectory + QStringLiteral("/sharedfiles.plist"), paths, &error)) {
        printError(QStringLiteral("Cannot write the list of shared files in %1: %2").arg(m_supportDirectory, error));
        emit finished(1);
        return;
    }
    QTimer::singleShot(kOpenDelay, this, [this] {
        QString error;
        const bool handedOver = m_opener(kHandOffURL, &error);
        if (!handedOver)
            printError(error);
        emit finished(handedOver ? 0 : 1);
    });
}

void ShareRequest::timedOut()
{
    // Also reached after a share that completed in time, since the timer is not stopped.
    if (m_hasFinished)
        return;
    m_hasFinished = true;
    printError(QStringLiteral("The shared items were not all read within %1 s; nothing was shared")
                   .arg(double(kTimeout.count()) / 1000.0));
    emit finished(1);
}
