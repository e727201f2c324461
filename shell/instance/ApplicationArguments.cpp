/*
 * Prepares command-line arguments for handing to a running application and checks such a list on
 * arrival. The sending side makes paths absolute and clean, and the receiving side tests the list
 * again without relying on that. Requests for help or the version are recognised separately, and
 * their text is returned for printing.
 */
#include "ApplicationArguments.h"

#include "shell/startup/AppVersion.h"

#include <QDir>
#include <QUrl>

namespace {
// Enough of a refused argument to recognise it in a log line.
constexpr int kShownCharacters = 200;

const QString kHelp
    = QStringLiteral("Usage: Quillbin [options] [<file or quillbin: URL> ...]\n"
                     "\n"
                     "Starts Quillbin, or hands the files and quillbin: URLs to the Quillbin that is already running.\n"
                     "\n"
                     "Options:\n"
                     "  -h, --help     Show this help and exit.\n"
                     "  --version      Show the version and exit.\n"
                     "\n"
                     "A file whose name begins with \"-\" is named with its folder, as in ./-name.\n");
} // namespace

QStringList ApplicationArguments::forwardable(const QStringList& arguments, const QString& currentDirectory)
{
    QStringList result;
    const QDir directory(currentDirectory);
    for (const QString& argument : arguments) {
        // Dropped here because an empty path would resolve to the directory itself, and the
        // receiving check refuses empty arguments.
        if (argument.isEmpty())
            continue;
        if (isURL(argument)) {
            result.append(argument);
            continue;
        }
        QString path = argument;
        if (argument.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
            const QUrl url(argument);
            if (url.isValid() && url.isLocalFile())
                path = url.toLocalFile();
        }
        // From /home/u/a the argument ../b.txt becomes /home/u/b.txt. An absolute path ignores the
        // directory and is only cleaned.
        result.append(QDir::cleanPath(directory.absoluteFilePath(path)));
    }
    return result;
}

bool ApplicationArguments::isURL(const QString& argument)
{
    return argument.startsWith(QLatin1String("quillbin:"), Qt::CaseInsensitive);
}

std::optional<ApplicationArguments::Refusal> ApplicationArguments::refusalOf(const QStringList& arguments)
{
    // The count is tested before any argument is looked at; exactly 10000 are still accepted.
    if (arguments.size() > maximumCount)
        return Refusal {QDBusError::LimitsExceeded,
                        QStringLiteral("Too many arguments: %1, at most %2").arg(arguments.size()).arg(maximumCount)};
    for (const QString& argument : arguments) {
        // The limit counts UTF-8 bytes, not QString units: 40000 letters "é" take 80000 bytes and
        // are refused. The argument is filled into the message last, so a "%1" inside it is not
        // taken for a placeholder.
        if (argument.toUtf8().size() > maximumBytes)
            return Refusal {QDBusError::LimitsExceeded,
                            QStringLiteral("An argument is longer than %1 bytes: %2")
                                .arg(maximumBytes)
                                .arg(argument.left(kShownCharacters))};
        // A relative path is refused because it would be resolved against the wrong directory
        // here. A null character is refused because system calls would end the path at it.
        if (argument.isEmpty() || argument.contains(QChar(u'\0'))
            || (!isURL(argument) && !argument.startsWith(QLatin1Char('/'))))
            return Refusal {QDBusError::InvalidArgs,
                            QStringLiteral("Neither an absolute path nor a quillbin: URL: %1")
                                .arg(argument.left(kShownCharacters))};
    }
    return std::nullopt;
}

std::optional<QString> ApplicationArguments::informationRequested(const QStringList& arguments)
{
    // The first match in order wins, so "--version --help" gives the version, and an option counts
    // even after file names. Only exact matches count, so ./-h remains a file.
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
            return kHelp;
        if (argument == QLatin1String("--version"))
            return QStringLiteral("Quillbin %1\n").arg(AppVersion::shortVersionString());
    }
    return std::nullopt;
}
