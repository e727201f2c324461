#include "PendingStarts.h"

#include "platform/core/Logging.h"
#include "platform/core/RegularFile.h"
#include "platform/os/DirectoryLocations.h"
#include "platform/os/PrivateDirectory.h"
#include "shell/instance/ApplicationArguments.h"
#include "shell/instance/ApplicationOpenQueue.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

namespace {

const QString kFolderName = QStringLiteral("Pending Starts");
const QString kExtension = QStringLiteral(".json");
// The largest list Open takes, with room for the notation around it.
constexpr qint64 kLargestFile = qint64(ApplicationArguments::maximumBytes) * 8 + 64 * 1024;

} // namespace

PendingStarts::PendingStarts(ApplicationOpenQueue& queue, QObject* parent)
    : QObject(parent)
    , m_queue(queue)
{
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { takeAll(); });
}

bool PendingStarts::keep(const QStringList& arguments, QString* error)
{
    const QString folder = DirectoryLocations::findOrCreateApplicationSupportSubdirectory(kFolderName, error);
    if (folder.isEmpty())
        return false;
    // The save writes under another name and renames at the end, so a reader never sees half a list:
    // it reads only names that end in the extension.
    QSaveFile file(folder + QLatin1Char('/') + UUIDGenerator::uuid() + kExtension);
    const QByteArray text = QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact);
    if (PrivateDirectory::openForWriting(file) && file.write(text) == text.size() && file.commit())
        return true;
    *error = QStringLiteral("%1: %2").arg(file.fileName(), file.errorString());
    return false;
}

void PendingStarts::watch()
{
    QString error;
    m_folder = DirectoryLocations::findOrCreateApplicationSupportSubdirectory(kFolderName, &error);
    if (m_folder.isEmpty()) {
        qCWarning(lcShell).noquote()
            << QStringLiteral("Cannot read the starts kept while Quillbin did not answer: %1").arg(error);
        return;
    }
    if (!m_watcher.addPath(m_folder))
        qCWarning(lcShell).noquote()
            << QStringLiteral("Cannot watch %1 for starts kept while Quillbin did not answer").arg(m_folder);
    takeAll();
}

void PendingStarts::takeAll()
{
    // Oldest first, so that starts are opened in the order they were made.
    const QFileInfoList files = QDir(m_folder).entryInfoList(
        {QLatin1Char('*') + kExtension}, QDir::Files | QDir::Hidden | QDir::System, QDir::Time | QDir::Reversed);
    for (const QFileInfo& file : files)
        take(file.filePath());
}

void PendingStarts::take(const QString& path)
{
    const std::unique_ptr<QFile> file = RegularFile::openForReading(path);
    const QByteArray text = file && file->size() <= kLargestFile ? file->read(kLargestFile) : QByteArray();
    if (file)
        file->close();
    // Removed before it is opened, so that a list is never opened twice, even when the folder
    // changes again while it opens.
    if (!QFile::remove(path)) {
        qCWarning(lcShell).noquote() << QStringLiteral("Cannot remove the kept start %1").arg(path);
        return;
    }
    const QJsonDocument document = QJsonDocument::fromJson(text);
    QStringList arguments;
    bool strings = document.isArray();
    for (const QJsonValue& value : document.array()) {
        strings = strings && value.isString();
        arguments.append(value.toString());
    }
    const std::optional<ApplicationArguments::Refusal> refusal
        = strings ? ApplicationArguments::refusalOf(arguments) : std::nullopt;
    if (!strings || refusal) {
        qCWarning(lcShell).noquote() << QStringLiteral("Refused the kept start %1: %2")
                                            .arg(path,
                                                 refusal ? refusal->message
                                                         : QStringLiteral("not a list of arguments"));
        return;
    }
    qCInfo(lcShell).noquote() << QStringLiteral("Took a start kept while Quillbin did not answer");
    m_queue.enqueue(arguments);
}
