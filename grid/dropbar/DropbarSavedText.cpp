#include "DropbarSavedText.h"

#include "platform/core/Logging.h"
#include "platform/core/StringHelpers.h"
#include "platform/os/DirectoryLocations.h"
#include "platform/os/FileDescriptor.h"
#include "platform/os/PrivateDirectory.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace DropbarSavedText {

namespace {

constexpr qsizetype kBaseNameLength = 50;
// Far beyond any folder of saved texts; it only keeps a folder that refuses every name from
// making the search endless.
constexpr int kMaximumSuffix = 100000;

// Creates the file, failing when the name exists, so the name is ours before anything is written;
// it is the user's alone from the start.
bool reserve(const QString& path, QString* error)
{
    const FileDescriptor file(::open(QFile::encodeName(path).constData(),
                                     O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR));
    if (file.isValid())
        return true;
    *error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

} // namespace

QString baseNameForString(const QString& text, const QDateTime& now)
{
    const QString base
        = StringHelpers::sanitizeFilename(StringHelpers::truncateToLength(text, kBaseNameLength, false).trimmed());
    if (!base.isEmpty())
        return base;
    return QStringLiteral("Text Saved at %1").arg(QLocale::c().toString(now, QStringLiteral("MM-dd-yyyy hh-mm-ss AP")));
}

QString createTextFileForString(const QString& text)
{
    const QString base = baseNameForString(text);
    DirectoryLocations::createSavedTextDirectory();
    const QString folder = DirectoryLocations::savedTextDirectory();
    QString path;
    QString error = QStringLiteral("no free file name in %1").arg(folder);
    for (int suffix = 0; !folder.isEmpty() && suffix <= kMaximumSuffix; ++suffix) {
        const QString name
            = suffix == 0 ? QStringLiteral("%1.txt").arg(base) : QStringLiteral("%1-%2.txt").arg(base).arg(suffix);
        const QString candidate = folder + QLatin1Char('/') + name;
        if (QFile::exists(candidate) || QFileInfo(candidate).isSymLink())
            continue;
        if (reserve(candidate, &error)) {
            path = candidate;
            break;
        }
        // Only a name someone took meanwhile is worth passing over; any other failure stays.
        if (!QFileInfo::exists(candidate))
            break;
    }
    if (!path.isEmpty()) {
        const QByteArray bytes = text.toUtf8();
        QSaveFile file(path);
        if (PrivateDirectory::openForWriting(file) && file.write(bytes) == bytes.size() && file.commit())
            return path;
        error = file.errorString();
        QFile::remove(path);
    }
    qCWarning(lcGrid).noquote() << QStringLiteral("Error writing text item to file %1\n%2").arg(base, error);
    return {};
}

} // namespace DropbarSavedText
